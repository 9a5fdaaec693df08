// Notification-area icons through libayatana-appindicator (the StatusNotifierItem protocol that
// current panels speak). The indicator reads its icon from a file, so each icon image is written
// as a PNG into a private folder that is removed again when the tray goes.
//
// AppIndicator reports neither clicks nor pointer movement on the icon (activating it always
// opens the menu), so TrayIconSpec::on_event is never called and menu_on_left_click has no
// effect with this backend.
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "callback_guard.h"
#include "desktop_services.h"
#include "framework/core/error.h"
#include "glib_owned.h"
#include "icon.h"

namespace kelpa::fw::gtk {
namespace {

// Indicator ids end up in D-Bus object paths: keep them to letters, digits and '_'.
std::string bus_safe(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += g_ascii_isalnum(c) ? static_cast<char>(c) : '_';
  return out.empty() ? "_" : out;
}

// A private folder for the icon files: in the user's runtime folder when there is one.
std::string make_icon_folder() {
  std::string name = "kelpa-tray-" + std::to_string(static_cast<long>(getpid()));
  for (const char* base : {g_get_user_runtime_dir(), g_get_tmp_dir()}) {
    if (!base || !*base) continue;
    glib::Text path(g_build_filename(base, name.c_str(), nullptr));
    if (g_mkdir_with_parents(path.get(), 0700) == 0) return path.get();
  }
  glib::Error error;
  glib::Text temp(g_dir_make_tmp("kelpa-tray-XXXXXX", glib::out(error)));
  if (!temp) throw CommandError("tray: cannot create a folder for the icon: " + glib::message(error));
  return temp.get();
}

struct MenuActivation {
  class IndicatorTray* tray;
  std::string icon_id;
  std::string item_id;
};

class IndicatorTray final : public Tray {
 public:
  ~IndicatorTray() override {
    icons_.clear();  // before their files go
    if (!folder_.empty()) {
      for (const auto& file : files_) g_remove(file.c_str());
      g_rmdir(folder_.c_str());
    }
    *alive_ = false;
  }

  void create(TrayIconSpec spec) override {
    if (icons_.count(spec.id)) throw CommandError("tray: an icon with id " + spec.id + " already exists");
    const std::string icon_name = write_icon(spec.id, spec.icon);

    Icon icon;
    const char* program = g_get_prgname();
    std::string indicator_id = bus_safe(program ? program : "kelpa") + "_" + bus_safe(spec.id);
    icon.indicator.reset(app_indicator_new_with_path(indicator_id.c_str(), icon_name.c_str(),
                                                     APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder_.c_str()));
    const std::string tooltip = glib::valid_utf8(spec.tooltip);
    app_indicator_set_icon_full(icon.indicator.get(), icon_name.c_str(), tooltip.c_str());
    app_indicator_set_title(icon.indicator.get(), tooltip.c_str());
    icon.on_menu = std::move(spec.on_menu);
    icon.on_event = std::move(spec.on_event);
    const std::string id = spec.id;
    auto [it, inserted] = icons_.emplace(id, std::move(icon));
    install_menu(id, it->second, spec.menu);
    app_indicator_set_status(it->second.indicator.get(), APP_INDICATOR_STATUS_ACTIVE);
  }

  bool exists(const std::string& id) const override { return icons_.count(id) > 0; }

  void set_visible(const std::string& id, bool visible) override {
    app_indicator_set_status(find(id).indicator.get(),
                             visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
  }

  void set_menu(const std::string& id, std::vector<TrayMenuItem> menu) override { install_menu(id, find(id), menu); }

 private:
  // An indicator goes quiet before its reference goes.
  struct IndicatorRelease {
    void operator()(AppIndicator* indicator) const noexcept {
      app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
      g_object_unref(indicator);
    }
  };
  // A menu is taken down with its items before our reference goes.
  struct MenuRelease {
    void operator()(GtkWidget* menu) const noexcept {
      gtk_widget_destroy(menu);
      g_object_unref(menu);
    }
  };

  struct Icon {
    std::unique_ptr<AppIndicator, IndicatorRelease> indicator;
    std::unique_ptr<GtkWidget, MenuRelease> menu;  // our own reference
    std::function<void(const std::string&)> on_menu;
    std::function<void(const TrayEvent&)> on_event;
  };

  Icon& find(const std::string& id) {
    auto it = icons_.find(id);
    if (it == icons_.end()) throw CommandError("tray: no icon with id " + id);
    return it->second;
  }

  // Writes the image as <folder>/<id>-<n>.png and answers the icon name ("<id>-<n>"). A new name
  // for every image: panels cache icons by name.
  std::string write_icon(const std::string& id, const IconImage& image) {
    glib::Object<GdkPixbuf> pixbuf = from_icon_image(image);
    if (!pixbuf) throw CommandError("tray: the icon is not a valid RGBA image");
    if (folder_.empty()) {
      folder_ = make_icon_folder();
      // Workaround: when no StatusNotifier host is running, AppIndicator falls back to a
      // GtkStatusIcon and, before adding the icon folder to the default icon theme, looks for it in
      // the theme's search path with a loop that runs past the end of that array when the folder
      // is not there yet (libayatana-appindicator 0.5.x, status_icon_changes()). Adding the folder
      // ourselves first lets the loop find it within bounds.
      gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), folder_.c_str());
    }
    glib::Text png;
    gsize size = 0;
    glib::Error error;
    if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), glib::out(png), &size, "png", glib::out(error), nullptr)) {
      throw CommandError("tray: cannot encode the icon: " + glib::message(error));
    }
    std::string name = bus_safe(id) + "-" + std::to_string(++icon_serial_);
    glib::Text path(g_build_filename(folder_.c_str(), (name + ".png").c_str(), nullptr));
    // g_file_set_contents writes a temporary file and renames it into place.
    if (!g_file_set_contents(path.get(), png.get(), static_cast<gssize>(size), glib::out(error))) {
      throw CommandError("tray: cannot write the icon: " + glib::message(error));
    }
    files_.emplace_back(path.get());
    return name;
  }

  void install_menu(const std::string& id, Icon& icon, const std::vector<TrayMenuItem>& items) {
    std::unique_ptr<GtkWidget, MenuRelease> menu(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
    for (const auto& item : items) {
      GtkWidget* widget;
      if (item.separator()) {
        widget = gtk_separator_menu_item_new();
      } else {
        auto activation = std::make_unique<MenuActivation>(MenuActivation{this, id, item.id});
        widget = gtk_menu_item_new_with_label(glib::valid_utf8(item.label).c_str());
        g_signal_connect_data(
            widget, "activate", G_CALLBACK(&IndicatorTray::on_activate), activation.release(),
            [](gpointer data, GClosure*) { delete static_cast<MenuActivation*>(data); }, GConnectFlags(0));
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(menu.get()), widget);
    }
    gtk_widget_show_all(menu.get());
    app_indicator_set_menu(icon.indicator.get(), GTK_MENU(menu.get()));
    icon.menu = std::move(menu);  // the former menu is taken down
  }

  static void on_activate(GtkMenuItem*, gpointer data) {
    guarded("tray menu", [&] { defer_menu_call(*static_cast<MenuActivation*>(data)); });
  }

  // The program's handler runs once the menu has closed: it may replace this very menu.
  static void defer_menu_call(const MenuActivation& item) {
    struct Deferred {
      std::shared_ptr<bool> alive;
      IndicatorTray* tray;
      std::string icon_id, item_id;
    };
    auto deferred = std::make_unique<Deferred>(Deferred{item.tray->alive_, item.tray, item.icon_id, item.item_id});
    // The source owns the call: it goes when the source does, whether or not it ran.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer d) -> gboolean {
          const Deferred& call = *static_cast<Deferred*>(d);
          if (!*call.alive) return G_SOURCE_REMOVE;
          auto it = call.tray->icons_.find(call.icon_id);
          if (it == call.tray->icons_.end() || !it->second.on_menu) return G_SOURCE_REMOVE;
          guarded("tray menu", [&] {
            auto handler = it->second.on_menu;  // a copy: the handler may replace the icon's menu
            handler(call.item_id);
          });
          return G_SOURCE_REMOVE;
        },
        deferred.release(), [](gpointer d) { delete static_cast<Deferred*>(d); });
  }

  std::map<std::string, Icon> icons_;
  std::string folder_;
  std::vector<std::string> files_;
  unsigned icon_serial_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<Tray> make_tray() { return std::make_unique<IndicatorTray>(); }

}  // namespace kelpa::fw::gtk
