#pragma once
// The JavaScript side of the bridge that the host injects into its own documents.
#include <string>
#include <string_view>

#include "framework/core/json.h"

namespace kelpa::fw::gtk {

// The isolated script world that owns the message handler; page scripts cannot reach it.
inline constexpr const char* kBridgeWorld = "kelpa-bridge";
// window.webkit.messageHandlers.<name> in that world.
inline constexpr const char* kMessageHandler = "kelpa";
// The function, defined in the bridge world, that hands an event message to the page.
inline constexpr const char* kDeliverFunction = "__kelpaDeliver";

// Runs in the bridge world: relays `kelpa:ipc` requests to the host and its replies back as
// `kelpa:ipc-reply`, refuses those over their command's limit without sending them, and defines
// the event delivery function. `request_limits` is Application::request_limits().
std::string bridge_world_script(const Json& request_limits);

// Runs in the page's own world before its scripts: `window.__KELPA__` and the interception of
// links that must open in the desktop's browser or mail program.
std::string page_world_script(std::string_view window_label);

// The source that delivers one event message (a JSON text) in the bridge world.
std::string deliver_call(const std::string& message);

// The body of the function that delivers the event message given as its argument `message`.
inline constexpr const char* kDeliverArgumentBody = "typeof __kelpaDeliver === 'function' && __kelpaDeliver(message);";

// The source that hands the page a press (or a release) of the mouse's back or forward button at
// the view point (x, y): a "mousedown" (or "mouseup") with the DOM button 3 (back) or 4 (forward)
// on the element there.
std::string history_button_call(bool press, bool back, double x, double y);

}  // namespace kelpa::fw::gtk
