/*
 * Places the capture overlay over the monitor that was captured. The CapturedMonitor state carries
 * the origin of the last capture to a window observer, which picks the matching monitor and
 * overwrites the window's settings. The origin therefore has to be recorded before the overlay
 * window is configured.
 */
#include "capture/capture_window.h"

#include <memory>

#include "framework/core/app.h"

namespace kelpa {
namespace {

// Geometry is logical and the point is in device pixels, so the edges are scaled first: x 960 and
// width 960 at scale 2 cover 1920 up to 3840. The right and bottom edges are excluded, so a point
// on a shared border belongs to one monitor only.
bool holds(const fw::Monitor& m, fw::Point p) {
  const double s = m.scale_factor > 0 ? m.scale_factor : 1;
  const double left = m.geometry.x * s, top = m.geometry.y * s;
  const double right = left + m.geometry.width * s, bottom = top + m.geometry.height * s;
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

class CaptureWindowShaper final : public fw::WindowObserver {
 public:
  explicit CaptureWindowShaper(std::shared_ptr<CapturedMonitor> captured) : captured_(std::move(captured)) {}

  void configure(fw::Application& app, fw::WindowConfig& config) override {
    if (config.label != kCaptureWindowLabel) return;
    shape_capture_window(config, overlay_monitor(app.platform().monitors(), captured_->origin()));
  }

 private:
  std::shared_ptr<CapturedMonitor> captured_;
};

}  // namespace

std::optional<fw::Monitor> overlay_monitor(const std::vector<fw::Monitor>& monitors, std::optional<fw::Point> origin) {
  if (monitors.empty()) return std::nullopt;
  if (origin) {
    for (const auto& m : monitors) {
      if (holds(m, *origin)) return m;
    }
  }
  for (const auto& m : monitors) {
    if (m.primary) return m;
  }
  return monitors.front();
}

// Without a monitor the position and size the page asked for stay, while the other settings are
// still forced.
void shape_capture_window(fw::WindowConfig& config, const std::optional<fw::Monitor>& monitor) {
  if (monitor) {
    config.x = monitor->geometry.x;
    config.y = monitor->geometry.y;
    config.width = monitor->geometry.width;
    config.height = monitor->geometry.height;
  }
  config.fullscreen = true;
  config.maximized = false;
  config.center = false;
  config.decorations = false;
  config.transparent = false;
  config.always_on_top = true;
  config.skip_taskbar = true;
  config.focus = true;
  config.background = fw::Rgba{0, 0, 0, 255};
}

void install_capture_window(fw::Application& app) {
  // State and observer share this one object; a separate one would never see the recorded origins.
  auto captured = std::make_shared<CapturedMonitor>();
  app.states().manage<CapturedMonitor>(captured);
  app.platform().observe_windows(std::make_shared<CaptureWindowShaper>(captured));
}

}  // namespace kelpa
