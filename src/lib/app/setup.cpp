/*
 * Prepares the data folder first, then registers shared states and installs the window hooks, the
 * tray and the hotkey registry. An exception from one step skips all later ones.
 */
#include "app/setup.h"

#include "app/launch_flags.h"
#include "app/states.h"
#include "capture/capture_focus.h"
#include "capture/capture_window.h"
#include "data/data_dir.h"
#include "diagnostics/touch_diag.h"
#include "framework/core/app.h"
#include "global_hotkeys/registry.h"
#include "tray/tray.h"
#include "windows/satellite_placement.h"

namespace kelpa {

void setup(fw::Application& app) {
  prepare_data_dir(app.paths().app_local_data);

  const bool quick_note = has_launch_flag(kQuickNoteFlag);
  const bool capture_screen = has_launch_flag(kCaptureScreenFlag);
  // The flags of this launch get no event here; they wait in this state until a page takes them.
  app.states().emplace<PendingLaunchFlags>(quick_note, capture_screen);
  app.states().emplace<WindowCountWarning>();
  init_touch_diag(app);
  app.states().emplace<DbLoadFailure>();

  install_capture_window(app);
  install_capture_focus_return(app);
  install_satellite_placement(app);
  create_tray(app);
  app.states().emplace<hotkeys::GlobalHotkeyRegistry>();
}

}  // namespace kelpa
