/*
 * Opens URLs and local paths in the desktop's default application. Both entry points check their
 * input, reduce it to a URI and pass it to launch, which turns a GIO failure into a CommandError.
 */
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

#include "desktop_services.h"
#include "framework/core/error.h"
#include "glib_owned.h"

namespace kelpa::fw::gtk {
namespace {

void launch(const char* uri) {
  // A launch context from the display lets the desktop show start-up feedback and place the
  // program's window on the current workspace.
  glib::Object<GdkAppLaunchContext> context(gdk_display_get_app_launch_context(gdk_display_get_default()));
  glib::Error error;
  if (!g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(context.get()), glib::out(error))) {
    throw CommandError("open: " + glib::valid_utf8(glib::message(error)));
  }
}

class DesktopOpener final : public Opener {
 public:
  void open_url(const std::string& url) override {
    // The NUL test matters because c_str() ends at the first one: "a:b", NUL, "c" would be opened
    // as "a:b".
    if (url.empty() || !g_utf8_validate(url.data(), static_cast<gssize>(url.size()), nullptr) ||
        url.find('\0') != std::string::npos) {
      throw CommandError("open: not a valid URL: " + url);
    }
    // A scheme is required, so "mailto:x" passes and "example.org/page" throws.
    if (!glib::Text(g_uri_parse_scheme(url.c_str()))) throw CommandError("open: not a valid URL: " + url);
    launch(url.c_str());
  }

  void open_path(const std::string& path) override {
    if (path.empty() || path.find('\0') != std::string::npos) throw CommandError("open: no such path: " + path);
    // Creating a GFile does no I/O, so whether the path exists is not checked here.
    glib::Object<GFile> file(g_file_new_for_path(path.c_str()));
    glib::Text uri(g_file_get_uri(file.get()));
    launch(uri ? uri.get() : "");
  }
};

}  // namespace

std::unique_ptr<Opener> make_opener() { return std::make_unique<DesktopOpener>(); }

}  // namespace kelpa::fw::gtk
