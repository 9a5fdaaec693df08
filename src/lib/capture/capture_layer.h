#pragma once
// The screen-capture facility behind the capture commands: a list of monitors, each able to
// capture itself as an RGBA image, and the desktop portal's screenshot path for sessions where a
// program may not read the screen itself. The X11 and portal backends implement these; unit tests
// use fakes. Failures throw CaptureFailure with the facility's one-line text.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelpa::fw {
class Application;
}

namespace kelpa {

class CaptureFailure : public std::runtime_error {
 public:
  explicit CaptureFailure(const std::string& message) : std::runtime_error(message) {}
};

// 8-bit RGBA, rows top to bottom, no padding: width * height * 4 bytes.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// One monitor of the list the facility answered. Each query may fail on its own.
class ScreenMonitor {
 public:
  virtual ~ScreenMonitor() = default;
  virtual std::string name() const = 0;
  virtual std::uint32_t width() const = 0;
  virtual std::uint32_t height() const = 0;
  virtual bool is_primary() const = 0;
  virtual std::int32_t x() const = 0;
  virtual std::int32_t y() const = 0;
  // The monitor's full pixel area, alpha 255.
  virtual RgbaImage capture() const = 0;
};

class CaptureLayer {
 public:
  virtual ~CaptureLayer() = default;
  // In the facility's order; an empty list is not an error.
  virtual std::vector<std::shared_ptr<const ScreenMonitor>> monitors() = 0;
};

// The portal could not be reached at all (no session bus, no portal service): the caller may go
// on with the direct capture path.
class PortalUnavailable : public CaptureFailure {
 public:
  using CaptureFailure::CaptureFailure;
};

// The portal answered, but with a refusal or with something this program could not use. The text
// begins with "portal_permission_denied:" or "capture_local_failure:", which the page tells apart.
class PortalRefused : public CaptureFailure {
 public:
  using CaptureFailure::CaptureFailure;
};

enum class PortalPermission { Granted, Declined, NoDialog };

// The desktop portal's Screenshot interface: the whole desktop as one image, taken by the
// compositor after the system's permission check.
class ScreenshotPortal {
 public:
  virtual ~ScreenshotPortal() = default;
  virtual RgbaImage screenshot() = 0;
  // Asks the system (once) whether this program may take screenshots.
  virtual PortalPermission request_permission() = 0;
};

// What the capture commands use. Without a portal only the direct path exists (an X11 session
// outside a sandbox); `direct_name` names that path in diagnostics.
struct CaptureFacility {
  std::shared_ptr<CaptureLayer> layer;
  std::shared_ptr<ScreenshotPortal> portal;
  std::string direct_name = "X11";
  // Why the portal path is not taken when `portal` is null.
  std::string no_portal_reason = "portal capture is used only in Wayland sessions and Flatpak sandboxes";
};

// The facility registered with the application as managed state (tests register fakes), or the
// desktop's own: the X11 layer, plus the portal in a Wayland session or a Flatpak sandbox.
std::shared_ptr<CaptureFacility> capture_facility(fw::Application& app);
std::shared_ptr<CaptureFacility> desktop_capture_facility();

}  // namespace kelpa
