#include "clipboard_access.h"

#include "framework/core/app_origin.h"
#include "callback_guard.h"

// Why this exists: the "Paste" items of our input and editor context menus paste through script
// (document.execCommand("paste") and the asynchronous clipboard API). WebKitGTK refuses both unless
// the view's settings allow script clipboard access, and from 2.42 on it asks the embedder through
// a clipboard permission request when a page reads the clipboard on its own. Clipboard contents can
// be anything the user copied elsewhere (passwords included), so only documents of our own origin
// get this: the setting follows every committed load of the view, and a permission request from
// anything else is denied. The navigation policy already keeps other documents out; this does not
// rely on it.

namespace kelpa::fw::gtk {
namespace {

void follow_document(WebKitWebView* view) {
  const bool allowed = script_clipboard_allowed(webkit_web_view_get_uri(view));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  if (webkit_settings_get_javascript_can_access_clipboard(settings) != (allowed ? TRUE : FALSE)) {
    webkit_settings_set_javascript_can_access_clipboard(settings, allowed ? TRUE : FALSE);
  }
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  // Committed: the new document's URI is final; a provisional load may still be refused.
  if (event == WEBKIT_LOAD_COMMITTED) guarded("clipboard access", [&] { follow_document(view); });
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  if (!WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return FALSE;  // not ours to answer
  bool allowed = false;
  guarded("clipboard permission", [&] { allowed = script_clipboard_allowed(webkit_web_view_get_uri(view)); });
  if (allowed) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

}  // namespace

void install_clipboard_access(WebKitWebView* view) {
  // Nothing is shown yet: no access until our first page commits.
  webkit_settings_set_javascript_can_access_clipboard(webkit_web_view_get_settings(view), FALSE);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace kelpa::fw::gtk
