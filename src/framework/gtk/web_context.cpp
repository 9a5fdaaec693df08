#include "web_context.h"

#include "scheme.h"

namespace kelpa::fw::gtk {

WebKitWebContext* create_web_context(const std::filesystem::path& data_dir, DesktopPlatform& platform) {
  WebKitWebsiteDataManager* data;
  if (data_dir.empty()) {
    data = webkit_website_data_manager_new_ephemeral();
  } else {
    const std::filesystem::path cache_dir = data_dir / "cache";
    data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                           "base-cache-directory", cache_dir.c_str(), nullptr);
  }
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // The pages come from memory; large web caches would only hold second copies of them.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(context, platform);
  return context;
}

}  // namespace kelpa::fw::gtk
