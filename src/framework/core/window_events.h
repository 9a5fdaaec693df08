#pragma once
// How window events travel. A platform reports each event of its windows here: the program's
// window-event handlers see it first, then the services that observe windows, then the window's
// own page when it listens for the event's page name (event.listen). Close requests are settled
// here too, so every platform closes windows by the same rules.
#include <functional>
#include <string>

#include "app.h"

namespace kelpa::fw {

// The names pages listen for. Positions and sizes in the payloads are device pixels.
inline constexpr const char* kWindowFocusEvent = "window:focus";                     // null
inline constexpr const char* kWindowBlurEvent = "window:blur";                       // null
inline constexpr const char* kWindowMovedEvent = "window:moved";                     // {x, y}
inline constexpr const char* kWindowResizedEvent = "window:resized";                 // {width, height}
inline constexpr const char* kWindowCloseRequestedEvent = "window:close-requested";  // null
// Sent to every window that listens, with {label} of the window that is gone.
inline constexpr const char* kWindowDestroyedEvent = "window:destroyed";

// How long a page may take to receive a close request handed to it before its window is destroyed
// anyway: a page that hangs never keeps its window open, unless it holds unsaved work (see
// CloseHandOff).
inline constexpr int kCloseRequestDeliveryMs = 3000;

// Reports any event but a close request (see settle_close_request). For Destroyed the window is no
// longer in the platform's list.
void report_window_event(Application& app, const std::string& label, WindowEventKind kind);

enum class CloseDecision {
  Keep,     // a window-event handler of the program kept the window open
  AskPage,  // the page listens for close requests: the platform hands it close_request_message()
            // (within kCloseRequestDeliveryMs, else it destroys the window); the page then closes,
            // hides or keeps its window itself
  Destroy,  // nobody objects: the platform destroys the window now
};

// A close request for the window `label` (its close button, or window.close): tells the program's
// handlers and the observers, and answers what the platform does next. A page that registered no
// listener never holds a window open.
CloseDecision settle_close_request(Application& app, const std::string& label);

// The event message a platform hands to the page for a close request.
std::string close_request_message();

// A close request handed to a page (AskPage), settled once. The page takes it, and then closes,
// hides or keeps its window itself; a page that cannot take it (its bridge is gone) loses its
// window at once. A page that does not answer within kCloseRequestDeliveryMs loses its window too,
// unless it said it holds unsaved work (Window::unsaved_work): then its window stays and the user
// is asked whether to wait for the page or close anyway. Waiting sets no new limit: the page may
// still take the request, which withdraws an open question, and a later close asks again.
class CloseHandOff {
 public:
  struct Steps {
    std::function<void()> destroy;                        // destroys the window now
    std::function<void(const UnsavedWorkQuestion&)> ask;  // answer through answered()
    std::function<void()> withdraw;                       // the open question goes unanswered
  };
  CloseHandOff(Application& app, std::string label, Steps steps);

  void taken();      // the page has the request
  void refused();    // the page could not take it
  void timed_out();  // kCloseRequestDeliveryMs passed first
  void answered(bool close_anyway);

  bool settled() const { return settled_; }
  bool asking() const { return asking_; }

 private:
  void destroy();

  Application& app_;
  std::string label_;
  Steps steps_;
  bool settled_ = false;
  bool timed_out_ = false;  // the limit is counted once
  bool asking_ = false;
};

// Lets the window observers adjust a window about to be built.
void configure_window(Application& app, WindowConfig& config);

}  // namespace kelpa::fw
