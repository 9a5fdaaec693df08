#pragma once
// Where a note or drawing window opens: centred on the work area of the main window's monitor,
// not wherever the window manager finds room (openbox puts a window without a position of its
// own at the screen's top-left corner, over the main window's sidebar). A position the page gave
// is kept.
#include <optional>
#include <string_view>
#include <vector>

#include "framework/core/platform.h"

namespace kelpa {

// Whether `label` names a note or drawing window ("note-…", "drawing-…").
bool is_satellite_label(std::string_view label);

// The top-left corner of a `size` window centred on the work area of the monitor that holds the
// centre of `main_frame` (the primary monitor when it is on none or unknown, else the first),
// kept inside that work area where it fits. Nothing without monitors.
std::optional<fw::Point> satellite_position(const std::vector<fw::Monitor>& monitors,
                                            std::optional<fw::Rect> main_frame, fw::Size size);

// Places every new note and drawing window that way.
void install_satellite_placement(fw::Application& app);

}  // namespace kelpa
