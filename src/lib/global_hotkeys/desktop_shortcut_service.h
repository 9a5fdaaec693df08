#pragma once
// The shortcut service of the desktop session, plugged into the application as a framework
// service (it has no commands of its own): in an X11 session key grabs on the root window of the
// X server; in a Wayland session, where an X grab is not global, or without an X display, a
// service that refuses every registration with the reason.
#include <memory>
#include <string>

#include "framework/core/app.h"
#include "global_hotkeys/shortcut_service.h"

namespace kelpa::hotkeys {

// The X11 backend on its own connection to $DISPLAY, watched on the main loop, or why the display
// cannot be opened.
fw::Result<std::unique_ptr<ShortcutService>> open_x11_shortcut_service();

// Refuses every registration with `reason`; releases always succeed.
std::unique_ptr<ShortcutService> make_refusing_shortcut_service(std::string reason);

// The service for this session: `session_type` is what get_session_type() answers.
std::unique_ptr<ShortcutService> make_session_shortcut_service(const std::string& session_type);

// The framework service that, when the application is built, registers the session's
// ShortcutService as managed state with no shortcut registered.
std::unique_ptr<fw::Service> make_global_shortcut_service();

}  // namespace kelpa::hotkeys
