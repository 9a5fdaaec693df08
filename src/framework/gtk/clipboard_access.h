#pragma once
// Script access to the clipboard, given to our own pages only.
#include <webkit2/webkit2.h>

namespace kelpa::fw::gtk {

// Keeps the view's script clipboard access in step with the document it shows, and answers the
// engine's clipboard-read permission requests by the same rule.
void install_clipboard_access(WebKitWebView* view);

}  // namespace kelpa::fw::gtk
