#pragma once
// Keeps the size, position and maximized state of chosen windows across runs, and gives a window
// its saved state before it is first shown.
//
// The state is written by save_window_state() (the program decides when) and, for a window whose
// close was requested while it was visible, when that window is gone. Only a window that is
// visible and not minimized is read; a maximized one keeps its last normal size and place.
// The file is JSON, by default <XDG state home>/<identifier>/window-state.json, replaced through a
// temporary file; an unreadable file is reported on standard error and treated as empty.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/app.h"

namespace kelpa::fw {

struct WindowStateOptions {
  // The windows whose state is kept; none when empty.
  std::function<bool(const std::string& label)> filter;
  bool size = true;
  bool position = true;
  bool maximized = true;
  // Where the state lives; the default above when empty.
  std::filesystem::path file;
};

std::unique_ptr<Service> make_window_state_service(WindowStateOptions options);

// Writes the state of the windows the service keeps; throws CommandError with the reason when the
// file cannot be written or the service is not running.
void save_window_state(Application& app);

// A frame whose title strip is on no monitor any more (a monitor was removed or rearranged) is
// moved onto the work area of the nearest monitor; any other frame stays where it is.
Rect place_on_monitors(const Rect& frame, const std::vector<Monitor>& monitors);

}  // namespace kelpa::fw
