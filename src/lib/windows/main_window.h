#pragma once
#include <string>

namespace kelpa::fw {
class Application;
}

namespace kelpa {

inline constexpr const char* kMainWindowLabel = "main";

// Shows the window "main", restores it when minimized and, unless `focus` is false, gives it the
// focus; marks it revealed. A main window that is gone while the program runs on (other windows
// remain) is built again from the manifest first; a step that fails is skipped.
void show_main_window(fw::Application& app, bool focus = true);

// Gives the keyboard focus to the window `label`; nothing when it is gone or the step fails.
void focus_window(fw::Application& app, const std::string& label);

// The windows whose size, position and maximized state are kept across runs: "main" only.
bool main_window_filter(const std::string& label);

}  // namespace kelpa
