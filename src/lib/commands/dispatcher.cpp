#include "commands/dispatcher.h"

#include "app/states.h"
#include "data/data_dir.h"
#include "desktop/desktop_env.h"
#include "app/launch_flags.h"
#include "framework/core/app.h"
#include "tray/tray.h"
#include "windows/main_window.h"

namespace kelpa {
namespace {

using fw::Call;
using fw::Json;

// Commands whose work lands with later parts of the host: their arguments are read exactly as
// they will be, then they answer that they are not available yet.
[[noreturn]] void not_available(const Call& call) {
  throw fw::CommandError("command " + call.command() + " is not available yet");
}

fw::CommandTable make_table() {
  fw::CommandTable t;

  // --- application host ---------------------------------------------------------------------
  t.sync("get_desktop_environment", [](Call&) -> Json { return get_desktop_environment(); });
  t.sync("get_pending_capture_screen", [](Call& c) -> Json {
    return c.app.states().require<PendingLaunchFlags>(c.command(), "state")->take_capture_screen();
  });
  t.sync("get_pending_quick_note", [](Call& c) -> Json {
    return c.app.states().require<PendingLaunchFlags>(c.command(), "state")->take_quick_note();
  });
  t.sync("has_warned_window_count", [](Call& c) -> Json {
    auto s = c.app.states().require<WindowCountWarning>(c.command(), "state");
    std::lock_guard lock(s->mutex);
    return s->warned;
  });
  t.sync("mark_warned_window_count", [](Call& c) -> Json {
    auto s = c.app.states().require<WindowCountWarning>(c.command(), "state");
    std::lock_guard lock(s->mutex);
    s->warned = true;
    return nullptr;
  });
  t.sync("reveal_window", [](Call& c) -> Json {
    c.window();
    c.app.states().require<WindowRevealState>(c.command(), "state");
    c.args().optional_colour("background");
    not_available(c);
  });
  t.async("set_window_backdrop", [](Call& c) -> Json {
    c.window();
    auto a = c.args();
    a.optional_text("effect");
    a.boolean("dark");
    not_available(c);
  });
  t.sync("set_window_background", [](Call& c) -> Json {
    c.window();
    c.args().optional_colour("background");
    not_available(c);
  });
  t.sync("show_main_window", [](Call& c) -> Json {
    show_main_window(c.app);
    return nullptr;
  });
  t.sync("skip_window_reveal", [](Call& c) -> Json {
    c.window();
    c.app.states().require<WindowRevealState>(c.command(), "state");
    not_available(c);
  });

  // --- notes database -----------------------------------------------------------------------
  t.async("begin_transaction", [](Call& c) -> Json {
    c.args().text("db");
    not_available(c);
  });
  t.async("commit_transaction", [](Call& c) -> Json {
    c.args().u64("id");
    not_available(c);
  });
  t.async("execute_in_transaction", [](Call& c) -> Json {
    auto a = c.args();
    a.u64("id");
    a.text("sql");
    a.list("values");
    not_available(c);
  });
  t.sync("get_db_load_failure", [](Call& c) -> Json {
    c.app.states().require<DbLoadFailure>(c.command(), "state");
    not_available(c);
  });
  t.sync("get_db_url", [](Call&) -> Json { return resolve_db_url(); });
  t.sync("record_db_load_failure", [](Call& c) -> Json {
    c.app.states().require<DbLoadFailure>(c.command(), "state");
    c.args().text("message");
    not_available(c);
  });
  t.async("rollback_transaction", [](Call& c) -> Json {
    c.args().u64("id");
    not_available(c);
  });
  t.async("select_in_transaction", [](Call& c) -> Json {
    auto a = c.args();
    a.u64("id");
    a.text("sql");
    a.list("values");
    not_available(c);
  });

  // --- drawings, screen capture and export --------------------------------------------------
  t.async("capture_monitor", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_uint("monitorId");
    a.optional_text("outputDir");
    not_available(c);
  });
  t.sync("enumerate_monitors", [](Call& c) -> Json { not_available(c); });
  t.sync("export_dialog_default_path", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_text("outputDir");
    a.optional_text("lastDir");
    a.text("fileName");
    not_available(c);
  });
  t.sync("export_dir_matches", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_text("outputDir");
    a.text("dir");
    not_available(c);
  });
  t.sync("is_flatpak", [](Call&) -> Json { return is_flatpak(); });
  t.sync("open_external", [](Call& c) -> Json {
    c.args().text("url");
    not_available(c);
  });
  t.sync("open_folder", [](Call& c) -> Json {
    c.args().text("path");
    not_available(c);
  });
  t.async("request_screenshot_permission", [](Call& c) -> Json { not_available(c); });
  t.sync("save_capture_region", [](Call& c) -> Json {
    auto a = c.args();
    a.text("srcPath");
    a.u32("x");
    a.u32("y");
    a.u32("width");
    a.u32("height");
    a.text("drawingId");
    not_available(c);
  });
  t.sync("save_drawing_export", [](Call& c) -> Json {
    auto a = c.args();
    a.text("srcPath");
    a.optional_text("outputDir");
    a.text("fileName");
    a.boolean("overwrite");
    not_available(c);
  });
  t.sync("screenshot_export_exists", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_text("outputDir");
    a.text("fileName");
    not_available(c);
  });

  // --- desktop integration ------------------------------------------------------------------
  t.sync("apply_global_hotkeys", [](Call& c) -> Json {
    c.args().value("desired");
    not_available(c);
  });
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
  t.sync("touch_diag_log", [](Call& c) -> Json {
    c.args().text("line");
    not_available(c);
  });
  t.sync("touch_diag_path", [](Call& c) -> Json { not_available(c); });
  return t;
}

}  // namespace

const fw::CommandTable& command_table() {
  static const fw::CommandTable table = make_table();
  return table;
}

bool invoke_handler(fw::Application& app, fw::Invocation& inv) { return command_table().dispatch(app, inv); }

}  // namespace kelpa
