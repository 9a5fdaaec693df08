#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

#include "desktop_services.h"
#include "framework/core/error.h"

namespace kelpa::fw::gtk {
namespace {

[[noreturn]] void fail(GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  gchar* valid = g_utf8_make_valid(message.c_str(), -1);
  message = valid;
  g_free(valid);
  throw CommandError("open: " + message);
}

void launch(const char* uri) {
  // A launch context from the display lets the desktop show start-up feedback and place the
  // program's window on the current workspace.
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
  GError* error = nullptr;
  gboolean ok = g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(context), &error);
  g_object_unref(context);
  if (!ok) fail(error);
}

class DesktopOpener final : public Opener {
 public:
  void open_url(const std::string& url) override {
    if (url.empty() || !g_utf8_validate(url.data(), static_cast<gssize>(url.size()), nullptr) ||
        url.find('\0') != std::string::npos) {
      throw CommandError("open: not a valid URL: " + url);
    }
    gchar* scheme = g_uri_parse_scheme(url.c_str());
    if (!scheme) throw CommandError("open: not a valid URL: " + url);
    g_free(scheme);
    launch(url.c_str());
  }

  void open_path(const std::string& path) override {
    if (path.empty() || path.find('\0') != std::string::npos) throw CommandError("open: no such path: " + path);
    GFile* file = g_file_new_for_path(path.c_str());
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);
    std::string text = uri ? uri : "";
    g_free(uri);
    launch(text.c_str());
  }
};

}  // namespace

std::unique_ptr<Opener> make_opener() { return std::make_unique<DesktopOpener>(); }

}  // namespace kelpa::fw::gtk
