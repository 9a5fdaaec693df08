#include "commands/registration.h"
#include "app/launch_flags.h"
#include "desktop/desktop_env.h"
#include "framework/core/app.h"
#include "tray/tray.h"

namespace kelpa {

using fw::Call;
using fw::Json;

// Environment queries, launch commands, background presence and the tray.
void register_desktop_commands(fw::CommandTable& t) {
  t.async("clear_background_presence", [](Call&) -> Json { return nullptr; });
  t.async("enable_background_presence", [](Call& c) -> Json {
    auto a = c.args();
    a.text("status");
    a.text("reason");
    return false;
  });
  t.sync("get_capture_screen_command",
         [](Call&) -> Json { return launch_command(kCaptureScreenFlag, current_executable()); });
  t.sync("get_quick_note_command", [](Call&) -> Json { return launch_command(kQuickNoteFlag, current_executable()); });
  t.sync("get_session_type", [](Call&) -> Json { return get_session_type(); });
  t.sync("set_tray_enabled", set_tray_enabled);
  t.sync("set_tray_menu_labels", set_tray_menu_labels);
}

}  // namespace kelpa
