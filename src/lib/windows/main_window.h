#pragma once
namespace kelpa::fw {
class Application;
}

namespace kelpa {

// Shows the window "main", restores it when minimized and gives it the focus; marks it revealed.
// Nothing when there is no such window.
void show_main_window(fw::Application& app);

}  // namespace kelpa
