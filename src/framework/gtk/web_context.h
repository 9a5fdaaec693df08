#pragma once
// The one web context every window shares: one persistent data folder (so localStorage and its
// "storage" events span all windows) and the kelpa:// scheme.
#include <webkit2/webkit2.h>

#include <filesystem>

#include "glib_owned.h"

namespace kelpa::fw::gtk {

class DesktopPlatform;

// An empty `data_dir` gives an ephemeral context that keeps nothing on disk.
glib::Object<WebKitWebContext> create_web_context(const std::filesystem::path& data_dir, DesktopPlatform& platform);

}  // namespace kelpa::fw::gtk
