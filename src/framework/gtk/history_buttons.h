#pragma once
// The mouse's back and forward buttons, handed to our pages as the buttons browsers report.
#include <webkit2/webkit2.h>

namespace kelpa::fw::gtk {

// Takes the X buttons 8 (back) and 9 (forward) on the view before the engine sees them and hands
// our own documents mouse events with the DOM's button numbers 3 and 4 instead.
void install_history_buttons(WebKitWebView* view);

}  // namespace kelpa::fw::gtk
