#pragma once
// Where a note or drawing window opens: the first centred on the work area of the main window's
// monitor, not wherever the window manager finds room (openbox puts a window without a position
// of its own at the screen's top-left corner, over the main window's sidebar); each further one a
// step down and right from the last one still open, so that none lies exactly over another. A
// position the page gave is kept.
#include <optional>
#include <string_view>
#include <vector>

#include "framework/core/platform.h"

namespace kelpa {

// Whether `label` names a note or drawing window ("note-…", "drawing-…").
bool is_satellite_label(std::string_view label);

// How far each new window steps down and right from the last one, in pixels.
inline constexpr int kSatelliteStep = 32;

// The top-left corner of a new `size` window on the work area of the monitor that holds the centre
// of `main_frame` (the primary monitor when it is on none or unknown, else the first). With no
// other window open (`open`: the frames of the open note and drawing windows, oldest first) it is
// centred, kept inside the work area where it fits. Otherwise it is one step down and right from
// the last open one; a step that would take it past the work area's right or bottom edge starts
// again from that edge's opposite side, and a place where it would wholly cover an open window is
// stepped past. Nothing without monitors.
std::optional<fw::Point> satellite_position(const std::vector<fw::Monitor>& monitors,
                                            std::optional<fw::Rect> main_frame, fw::Size size,
                                            const std::vector<fw::Rect>& open = {});

// Places every new note and drawing window that way.
void install_satellite_placement(fw::Application& app);

}  // namespace kelpa
