#pragma once
// What a web view may do: the settings our pages need, and the navigation policy that keeps every
// view on the application's own pages.
#include <webkit2/webkit2.h>

namespace kelpa::fw::gtk {

void apply_web_settings(WebKitWebView* view);

// Navigations (main frame and sub-frames) are allowed only to kelpa://localhost/…; new-window
// actions are refused and pages cannot create web views.
void install_navigation_policy(WebKitWebView* view);

}  // namespace kelpa::fw::gtk
