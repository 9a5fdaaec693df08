#include "windows/window_event_handler.h"

#include <cstdio>
#include <exception>
#include <thread>

#include "framework/core/log.h"
#include "framework/services/window_state_service.h"
#include "windows/main_window.h"
#include "windows/window_reveal.h"

namespace kelpa {

void on_window_event(fw::Application& app, const std::string& label, const fw::WindowEvent& event) {
  if (event.kind == fw::WindowEventKind::Destroyed) {
    forget_revealed_window(app, label);
    return;
  }
  const bool save_moment =
      event.kind == fw::WindowEventKind::CloseRequested || event.kind == fw::WindowEventKind::Unfocused;
  if (!save_moment || label != kMainWindowLabel) return;
  // The save runs after this event has been handled, never inside it; the close itself goes on
  // as the page decides.
  try {
    std::thread(schedule_main_window_state_save, app.platform().poster(), &app).detach();
  } catch (const std::exception&) {
    // No thread for it: this save is skipped, the next moment saves again.
  }
}

void schedule_main_window_state_save(fw::Poster post, fw::Application* app) {
  try {
    post([app] { save_main_window_state(*app); });
  } catch (const std::exception&) {
  }
}

void save_main_window_state(fw::Application& app) {
  fw::Window* main = app.platform().window(kMainWindowLabel);
  if (!main) return;
  if (!main->is_visible()) {
    fw::log_line("window-state", "the main window is hidden: its place is kept as it was");
    return;
  }
  try {
    fw::save_window_state(app);
  } catch (const std::exception& e) {
    fw::log_line("window-state", std::string("save failed: ") + e.what());
  }
}

}  // namespace kelpa
