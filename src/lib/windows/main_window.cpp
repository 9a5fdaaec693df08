#include "windows/main_window.h"

#include "app/states.h"
#include "framework/core/app.h"

namespace kelpa {

void show_main_window(fw::Application& app) {
  fw::Window* w = app.platform().window("main");
  if (!w) return;
  if (auto reveal = app.states().try_get<WindowRevealState>()) {
    std::lock_guard lock(reveal->mutex);
    reveal->revealed.insert("main");
  }
  w->show();
  if (w->is_minimized()) w->unminimize();
  w->set_focus();
}

}  // namespace kelpa
