#include "history_buttons.h"

#include <string>

#include "bridge_scripts.h"
#include "callback_guard.h"
#include "framework/core/app_origin.h"

// Why this exists: WebKitGTK hands the X buttons 8 and 9 (a mouse's back and forward buttons) to
// the page as button 0, the primary button: the page cannot tell them from a left click, and a
// press on a link or a card acts as one. The view's own handler runs after ours, so both the press
// and the release of these buttons stop here, and the page gets a "mousedown" and a "mouseup" with
// the numbers browsers use for them (3 back, 4 forward) at the pointer.

namespace kelpa::fw::gtk {
namespace {

gboolean on_button(GtkWidget* widget, GdkEventButton* event, gpointer) {
  if (event->button != 8 && event->button != 9) return FALSE;
  // Double and triple presses come after their single presses and add nothing here.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  guarded("history button", [&] {
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
    const char* uri = webkit_web_view_get_uri(view);
    if (!uri || !is_app_uri(uri)) return;
    const std::string source =
        history_button_call(event->type == GDK_BUTTON_PRESS, event->button == 8, event->x, event->y);
    webkit_web_view_evaluate_javascript(view, source.c_str(), static_cast<gssize>(source.size()), kBridgeWorld, nullptr,
                                        nullptr, nullptr, nullptr);
  });
  return TRUE;
}

}  // namespace

void install_history_buttons(WebKitWebView* view) {
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(view, "button-release-event", G_CALLBACK(on_button), nullptr);
}

}  // namespace kelpa::fw::gtk
