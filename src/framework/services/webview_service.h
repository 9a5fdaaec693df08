#pragma once
// "webview.create_webview_window": pages open further windows of the application on its own
// pages. Only the labels of satellite windows ("note-<id>", "drawing-<id>") and the capture
// overlay ("capture", from the main window only) may be created.
#include <memory>
#include <string_view>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_webview_service();

// "note-<id>", "drawing-<id>" (id: 1 to 128 letters, digits, "-" and "_") or "capture".
bool creatable_window_label(std::string_view label);
// "index.html" or "capture.html", optionally followed by "?" and a query; never a scheme, "//"
// or "..".
bool application_page_url(std::string_view url);

// Creates a window from a page's request {options: {label, url, title, width, height, minWidth,
// minHeight, decorations, transparent, visible, resizable, focus, holdKeys, alwaysOnTop, fullscreen,
// backgroundColor ([r, g, b] or [r, g, b, a])}} after the checks above (the window "capture" shows
// only capture.html); "webview.create_webview_window" and "window.create" both answer with it.
Json open_application_window(Call& call);

}  // namespace kelpa::fw
