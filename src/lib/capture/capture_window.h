#pragma once
// The capture overlay's window: whatever the page asks for, the window "capture" covers the
// monitor that the last capture took, stays above the other windows, is black until its page has
// drawn the frame, and takes the keyboard focus when the page shows it. Placing and sizing it to
// the monitor also holds where no window manager would make it full screen.
#include <cstdint>
#include <mutex>
#include <optional>

#include "framework/core/platform.h"

namespace kelpa {

constexpr const char* kCaptureWindowLabel = "capture";

// Where a capture came from: the top-left corner of the captured monitor on the desktop, in
// device pixels, or nothing for a picture of the whole desktop (the portal's).
class CapturedMonitor {
 public:
  void record(std::optional<fw::Point> origin) {
    std::lock_guard lock(mutex_);
    origin_ = origin;
  }
  std::optional<fw::Point> origin() const {
    std::lock_guard lock(mutex_);
    return origin_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<fw::Point> origin_;
};

// The monitor of `monitors` whose device-pixel area holds `origin`; without one (or without an
// origin) the primary monitor, else the first. Nothing when the list is empty.
std::optional<fw::Monitor> overlay_monitor(const std::vector<fw::Monitor>& monitors, std::optional<fw::Point> origin);

// The window settings of the overlay on `monitor` (logical pixels), over what the page asked for.
void shape_capture_window(fw::WindowConfig& config, const std::optional<fw::Monitor>& monitor);

// Registers the CapturedMonitor state and the observer that shapes the window "capture".
void install_capture_window(fw::Application& app);

}  // namespace kelpa
