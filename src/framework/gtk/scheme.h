#pragma once
// The kelpa:// scheme: serves the application's embedded pages to its web views.
#include <webkit2/webkit2.h>

namespace kelpa::fw::gtk {

class DesktopPlatform;

// Registers the handler on `context` and declares the scheme secure and CORS-enabled, so pages
// served from it are a secure context and may load module scripts.
void register_app_scheme(WebKitWebContext* context, DesktopPlatform& platform);

}  // namespace kelpa::fw::gtk
