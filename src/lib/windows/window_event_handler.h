#pragma once
// The program's window-event handler: forgets a destroyed window's reveal, and keeps the main
// window's geometry whenever the main window is asked to close or loses the keyboard focus.
#include <string>

#include "framework/core/app.h"

namespace kelpa {

void on_window_event(fw::Application& app, const std::string& label, const fw::WindowEvent& event);

// Body of the short-lived helper thread: posts save_main_window_state to the main loop.
void schedule_main_window_state_save(fw::Poster post, fw::Application* app);

// On the main thread: while the main window is visible, has the window-state service write it.
void save_main_window_state(fw::Application& app);

}  // namespace kelpa
