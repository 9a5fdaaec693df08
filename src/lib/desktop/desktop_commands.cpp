/*
 * Registers the commands pages call to learn about the desktop, get launch command lines, open
 * folders and web links, and control the tray. Most handlers only pass arguments on: environment
 * answers come from desktop_env, opening goes through link_opener, and the two tray commands are
 * the tray's own functions. The background-presence commands change nothing here.
 */
#include "commands/registration.h"
#include "app/launch_flags.h"
#include "desktop/desktop_env.h"
#include "desktop/link_opener.h"
#include "framework/core/app.h"
#include "tray/tray.h"

namespace kelpa {

using fw::Call;
using fw::Json;

// Environment queries, launch commands, background presence, the tray, and folders and web links
// handed to the desktop.
void register_desktop_commands(fw::CommandTable& t) {
  t.async("clear_background_presence", [](Call&) -> Json { return nullptr; });
  t.async("enable_background_presence", [](Call& c) -> Json {
    auto a = c.args();
    a.text("status");
    a.text("reason");
    // The answer is false whatever the two texts hold.
    return false;
  });
  t.sync("get_capture_screen_command",
         [](Call&) -> Json { return launch_command(kCaptureScreenFlag, current_executable()); });
  t.sync("get_quick_note_command", [](Call&) -> Json { return launch_command(kQuickNoteFlag, current_executable()); });
  t.sync("get_session_type", [](Call&) -> Json { return get_session_type(); });
  t.sync("open_external", [](Call& c) -> Json {
    auto url = c.args().text("url");
    // The platform's opener may be null; open_external checks the URL first and only then throws
    // for a missing opener.
    open_external(c.app.platform().opener(), url);
    return nullptr;
  });
  t.sync("open_folder", [](Call& c) -> Json {
    auto path = c.args().text("path");
    open_folder(c.app.platform().opener(), path);
    return nullptr;
  });
  t.sync("set_tray_enabled", set_tray_enabled);
  t.sync("set_tray_menu_labels", set_tray_menu_labels);
}

}  // namespace kelpa
