/*
 * Builds the WebKit context from the bottom up: first the data manager, in memory or on disk, then
 * the context on top of it, then the cache model and the application's scheme.
 */
#include "web_context.h"

#include "glib_owned.h"
#include "scheme.h"

namespace kelpa::fw::gtk {

glib::Object<WebKitWebContext> create_web_context(const std::filesystem::path& data_dir, DesktopPlatform& platform) {
  glib::Object<WebKitWebsiteDataManager> data;
  if (data_dir.empty()) {
    data.reset(webkit_website_data_manager_new_ephemeral());
  } else {
    const std::filesystem::path cache_dir = data_dir / "cache";
    // These folders can be set only at construction; /home/u/app as data_dir puts the caches in
    // /home/u/app/cache.
    data.reset(webkit_website_data_manager_new("base-data-directory", data_dir.c_str(), "base-cache-directory",
                                               cache_dir.c_str(), nullptr));
  }
  glib::Object<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data.get()));
  // The pages come from memory; large web caches would only hold second copies of them.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(context.get(), platform);
  return context;
}

}  // namespace kelpa::fw::gtk
