#pragma once
// "window.*": what pages do with the application's windows. Every command acts on the window named
// by the optional argument `label` (text), else on the calling window; a label that names no
// window answers window_not_found_text(). Setters take their value as `value`.
//
// Positions and sizes go to pages in device pixels: {x, y} and {width, height}. A monitor is
// {name, size, position, workArea: {position, size}, scaleFactor}.
//
// - queries: get_all_windows (labels, oldest first), title, theme ("light" | "dark"), scale_factor,
//   inner_position, outer_position, inner_size, outer_size, is_visible, is_focused, is_minimized,
//   is_maximized, is_fullscreen, is_decorated, is_resizable, is_closable, is_minimizable,
//   is_maximizable, is_enabled, is_always_on_top, current_monitor, primary_monitor,
//   available_monitors, monitor_from_point ({x, y}: numbers), cursor_position;
//   activity_name and scene_identifier belong to mobile systems and fail here.
// - actions: show, hide, set_focus, minimize, unminimize, toggle_maximize and
//   internal_toggle_maximize (resizable windows only), set_decorations and set_always_on_top
//   ({value: boolean}), start_dragging, start_resize_dragging ({value: "East" | "North" |
//   "NorthEast" | "NorthWest" | "South" | "SouthEast" | "SouthWest" | "West"}), destroy (at once),
//   close (a close request the page may answer, see framework/core/window_events.h),
//   set_unsaved_work ({value: boolean, title?, message?, wait?, closeAnyway?}: the page holds work
//   it could not save, and the words of the question put when it does not take a close request in
//   time; see CloseHandOff), and create ({options}: as webview.create_webview_window).
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_window_service();

std::string window_not_found_text(std::string_view label);

}  // namespace kelpa::fw
