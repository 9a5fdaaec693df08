/*
 * Configures a web view and decides where it may go. The settings are written once by
 * apply_web_settings, while install_navigation_policy connects handlers that WebKit then calls for
 * each policy decision and each request for a new view. Neither handler keeps state: a decision
 * rests on the requested address and the one the view shows now.
 */
#include "navigation.h"

#include <cstdlib>
#include <cstring>

#include "framework/core/app_origin.h"
#include "callback_guard.h"
#include "render_mode.h"

namespace kelpa::fw::gtk {
namespace {

// Only the exact value "1" counts; an unset variable or "true" leaves the tools off.
bool devtools_requested() {
  const char* value = std::getenv("KELPA_DEVTOOLS");
  return value && std::strcmp(value, "1") == 0;
}

void decide(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
      WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
      // Without an action or request the target stays null, and navigation_allowed is asked about
      // that null too.
      const char* target = request ? webkit_uri_request_get_uri(request) : nullptr;
      if (navigation_allowed(target, webkit_web_view_get_uri(view))) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return;
    // Responses pass unconditionally; the address was already judged as a navigation action.
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
    default:
      webkit_policy_decision_use(decision);
      return;
  }
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  // Set only after decide has returned, so a call that ends early inside guarded still gets an
  // answer below.
  bool decided = false;
  guarded("navigation policy", [&] {
    decide(view, decision, type);
    decided = true;
  });
  if (!decided) webkit_policy_decision_ignore(decision);  // when in doubt, stay where we are
  // TRUE stops the signal here; WebKit's default handling must not decide a second time.
  return TRUE;
}

// Pages never get a window of their own (window.open, target=_blank that slipped through).
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

void apply_web_settings(WebKitWebView* view) {
  // This is the view's own settings object, changed in place, so any view sharing it changes as
  // well.
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_html5_local_storage(settings, TRUE);
  // Script clipboard access follows the document shown: see clipboard_access.cpp.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_html5_database(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_top_navigation_to_data_urls(settings, FALSE);
  webkit_settings_set_enable_webrtc(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  // Plug-ins and Java no longer exist in this WebKit (their settings are deprecated no-ops).
  if (pages_draw_without_gl())
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // One switch governs both the inspector and the copying of page console output to stdout.
  const bool devtools = devtools_requested();
  webkit_settings_set_enable_developer_extras(settings, devtools);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, devtools);
}

// Connect before the first load, as decisions made earlier do not reach the handlers. Call it once
// per view: a second call would connect both handlers again.
void install_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace kelpa::fw::gtk
