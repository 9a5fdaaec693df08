#pragma once
// How window events travel. A platform reports each event of its windows here: the program's
// window-event handlers see it first, then the services that observe windows, then the window's
// own page when it listens for the event's page name (event.listen). Close requests are settled
// here too, so every platform closes windows by the same rules.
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
// anyway: a page that hangs never keeps its window open.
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

// Lets the window observers adjust a window about to be built.
void configure_window(Application& app, WindowConfig& config);

}  // namespace kelpa::fw
