/*
 * Builds the program's fixed configuration as one value: identity, one start window, the service
 * commands granted per window label, the file folders and the content security policy of the
 * pages. No file or environment variable is read here; everything is a constant of the program.
 * One service may be spread over several grant rows, one per audience, so what a window is granted
 * is found by reading every row whose label list matches it.
 */
#include "app/manifest.h"

namespace kelpa {
namespace {

// Widening one of these lists widens every row that uses it: adding "capture" to kMainNoteDrawing
// would give that window exit_ready, the os queries, create_webview_window and destroy at once.
// The lists are filled during static initialisation, so build_manifest() must not be called from a
// static initialiser in another file.
const std::vector<std::string> kAll{"main", "capture", "note-*", "drawing-*"};
const std::vector<std::string> kMainCaptureDrawing{"main", "capture", "drawing-*"};
const std::vector<std::string> kMainNoteDrawing{"main", "note-*", "drawing-*"};
const std::vector<std::string> kMainDrawing{"main", "drawing-*"};
const std::vector<std::string> kMainCapture{"main", "capture"};
const std::vector<std::string> kNoteDrawing{"note-*", "drawing-*"};
const std::vector<std::string> kMain{"main"};

// Example for the fs rows: a window labelled note-1 matches kAll and is granted open and
// write_file, but neither read_file nor rename. The capture window gets read_file without rename,
// and drawing-1 gets both.
std::vector<fw::Grant> grants() {
  return {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
        "version", "framework_version"},
       kAll},
      {"app", {"exit_ready"}, kMainNoteDrawing},
      {"event", {"emit", "emit_to", "listen", "unlisten"}, kAll},
      {"fs", {"exists", "mkdir", "open", "read_dir", "remove", "write", "write_file"}, kAll},
      {"fs", {"read_file"}, kMainCaptureDrawing},
      {"fs", {"rename"}, kMainDrawing},
      {"clipboard", {"write_image"}, kMainCaptureDrawing},
      {"dialog", {"open"}, kMain},
      {"dialog", {"save"}, kMainCaptureDrawing},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}, kAll},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"},
       kAll},
      {"os", {"arch", "exe_extension", "family", "locale", "os_type", "platform", "version"}, kMainNoteDrawing},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"},
       kAll},
      {"resources", {"close"}, kAll},
      {"sql", {"execute", "load", "select"}, kAll},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"},
       kAll},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}, kAll},
      {"webview", {"create_webview_window"}, kMainNoteDrawing},
      {"window",
       {"activity_name",
        "available_monitors",
        "close",
        "current_monitor",
        "cursor_position",
        "get_all_windows",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_always_on_top",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "scale_factor",
        "scene_identifier",
        "theme",
        "title"},
       kAll},
      {"window",
       {"destroy", "minimize", "unminimize", "set_focus", "set_decorations", "start_dragging", "start_resize_dragging",
        "toggle_maximize", "set_unsaved_work"},
       kMainNoteDrawing},
      {"window", {"hide", "show"}, kMainCapture},
      {"window", {"set_always_on_top", "release_keys"}, kNoteDrawing},
      {"window", {"create"}, kMain},
  };
}

}  // namespace

fw::Manifest build_manifest() {
  fw::Manifest m;
  // run() records this identifier and claims the single instance with it, so a changed value also
  // moves the data paths and no longer meets an instance running under the old one.
  m.identity = {kAppIdentifier, "Kelpa", "0.2.0", "Kelpa — local-first notes, desktop shell", "desktop"};

  fw::WindowConfig main;
  // The label ties this window to the grant lists above; a label that none of the patterns matches
  // would be granted nothing.
  main.label = "main";
  main.url = "index.html";
  main.title = "Kelpa";
  main.width = 1100;
  main.height = 720;
  main.min_width = 480;
  main.min_height = 480;
  main.transparent = true;
  // Without the system's frame, moving and resizing by mouse is left to the page, through the
  // start_dragging, start_resize_dragging and toggle_maximize grants of this label.
  main.decorations = false;
  m.windows.push_back(main);

  m.grants = grants();
  // capture-tmp and drawings are also the folder names save_capture_region() reads from and writes
  // to, so a rename has to be made in both places.
  m.file_scopes = {
      "$APPLOCALDATA/capture-tmp", "$APPLOCALDATA/drawings",   "$APPLOCALDATA/drawings/.trash",
      "$APPLOCALDATA/backups",     "$APPLOCALDATA/crash-logs", "$PICTURE/Screenshots",
  };
  // Our pages load only their own scripts, styles, fonts and pictures; nothing may frame them or
  // be framed by them, and no form or base URL can point elsewhere.
  m.content_security_policy =
      "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
      "font-src 'self' data:; connect-src 'self'; media-src 'self' blob:; worker-src 'self' blob:; "
      "object-src 'none'; frame-src 'none'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";
  return m;
}

}  // namespace kelpa
