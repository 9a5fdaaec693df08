#pragma once
// What a web view may do: the settings our pages need, and the navigation policy that keeps every
// view on the application's own pages.
#include <webkit2/webkit2.h>

namespace kelpa::fw::gtk {

void apply_web_settings(WebKitWebView* view);

// Navigations (main frame and sub-frames) are allowed only to kelpa://localhost/…; new-window
// actions are refused and pages cannot create web views.
void install_navigation_policy(WebKitWebView* view);

// The policy decision for one navigation target, given the view's current URI (null before its
// first load). Exposed for the smoke tests.
bool navigation_allowed(const char* target_uri, const char* current_uri);

}  // namespace kelpa::fw::gtk
