#pragma once
// Where the keyboard goes back to when a capture is left. A capture asked for from outside the
// main page (a system-wide shortcut, a second launch with the flag) comes while the user works in
// some window, often a quick note; the main window that the overlay shows again is the right one
// to type into only when it was that window. The window of ours that last had the keyboard is
// kept when such a capture is asked for, unless it is the main window.
#include <mutex>
#include <optional>
#include <string>

namespace kelpa::fw {
class Application;
}

namespace kelpa {

class CaptureFocusReturn {
 public:
  // A window of ours got the keyboard. The main window taking it ends any kept window: a capture
  // started from there comes back there.
  void focused(const std::string& label);
  void destroyed(const std::string& label);
  // A capture is asked for from outside the main page.
  void capture_requested();
  // The kept window, once; nothing when none is kept.
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::string last_focused_;
  std::optional<std::string> kept_;
};

// Registers the state and the observer that follows the keyboard focus of the windows.
void install_capture_focus_return(fw::Application& app);

// A capture asked for from outside the main page: keeps the window that has the keyboard.
void remember_focus_for_capture(fw::Application& app);

// The window kept for a capture that is over, taken once; nothing when none is kept or it is gone.
// Every end of a capture takes it, so that a later capture does not find it.
std::optional<std::string> take_capture_focus_owner(fw::Application& app);

}  // namespace kelpa
