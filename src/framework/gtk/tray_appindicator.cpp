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
#include "icon.h"

namespace kelpa::fw::gtk {
namespace {

// Indicator ids end up in D-Bus object paths: keep them to letters, digits and '_'.
std::string bus_safe(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += g_ascii_isalnum(c) ? static_cast<char>(c) : '_';
  return out.empty() ? "_" : out;
}

std::string valid_utf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// A private folder for the icon files: in the user's runtime folder when there is one.
std::string make_icon_folder() {
  std::string name = "kelpa-tray-" + std::to_string(static_cast<long>(getpid()));
  for (const char* base : {g_get_user_runtime_dir(), g_get_tmp_dir()}) {
    if (!base || !*base) continue;
    gchar* path = g_build_filename(base, name.c_str(), nullptr);
    std::string folder = path;
    g_free(path);
    if (g_mkdir_with_parents(folder.c_str(), 0700) == 0) return folder;
  }
  GError* error = nullptr;
  gchar* temp = g_dir_make_tmp("kelpa-tray-XXXXXX", &error);
  if (!temp) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw CommandError("tray: cannot create a folder for the icon: " + message);
  }
  std::string folder = temp;
  g_free(temp);
  return folder;
}

struct MenuActivation {
  class IndicatorTray* tray;
  std::string icon_id;
  std::string item_id;
};

class IndicatorTray final : public Tray {
 public:
  ~IndicatorTray() override {
    for (auto& [id, icon] : icons_) release(icon);
    if (!folder_.empty()) {
      for (const auto& file : files_) g_remove(file.c_str());
      g_rmdir(folder_.c_str());
    }
    if (alive_) *alive_ = false;
  }

  void create(TrayIconSpec spec) override {
    if (icons_.count(spec.id)) throw CommandError("tray: an icon with id " + spec.id + " already exists");
    const std::string icon_name = write_icon(spec.id, spec.icon);

    Icon icon;
    const char* program = g_get_prgname();
    std::string indicator_id = bus_safe(program ? program : "kelpa") + "_" + bus_safe(spec.id);
    icon.indicator = app_indicator_new_with_path(indicator_id.c_str(), icon_name.c_str(),
                                                 APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder_.c_str());
    const std::string tooltip = valid_utf8(spec.tooltip);
    app_indicator_set_icon_full(icon.indicator, icon_name.c_str(), tooltip.c_str());
    app_indicator_set_title(icon.indicator, tooltip.c_str());
    icon.on_menu = std::move(spec.on_menu);
    icon.on_event = std::move(spec.on_event);
    const std::string id = spec.id;
    auto [it, inserted] = icons_.emplace(id, std::move(icon));
    install_menu(id, it->second, spec.menu);
    app_indicator_set_status(it->second.indicator, APP_INDICATOR_STATUS_ACTIVE);
  }

  bool exists(const std::string& id) const override { return icons_.count(id) > 0; }

  void set_visible(const std::string& id, bool visible) override {
    app_indicator_set_status(find(id).indicator,
                             visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
  }

  void set_menu(const std::string& id, std::vector<TrayMenuItem> menu) override {
    install_menu(id, find(id), menu);
  }

 private:
  struct Icon {
    AppIndicator* indicator = nullptr;
    GtkWidget* menu = nullptr;  // our own reference
    std::function<void(const std::string&)> on_menu;
    std::function<void(const TrayEvent&)> on_event;
  };

  Icon& find(const std::string& id) {
    auto it = icons_.find(id);
    if (it == icons_.end()) throw CommandError("tray: no icon with id " + id);
    return it->second;
  }

  static void release(Icon& icon) {
    if (icon.indicator) {
      app_indicator_set_status(icon.indicator, APP_INDICATOR_STATUS_PASSIVE);
      g_object_unref(icon.indicator);
    }
    if (icon.menu) {
      gtk_widget_destroy(icon.menu);
      g_object_unref(icon.menu);
    }
  }

  // Writes the image as <folder>/<id>-<n>.png and answers the icon name ("<id>-<n>"). A new name
  // for every image: panels cache icons by name.
  std::string write_icon(const std::string& id, const IconImage& image) {
    GdkPixbuf* pixbuf = from_icon_image(image);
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
    gchar* png = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    gboolean encoded = gdk_pixbuf_save_to_buffer(pixbuf, &png, &size, "png", &error, nullptr);
    g_object_unref(pixbuf);
    if (!encoded) {
      std::string message = error ? error->message : "unknown error";
      g_clear_error(&error);
      throw CommandError("tray: cannot encode the icon: " + message);
    }
    std::string name = bus_safe(id) + "-" + std::to_string(++icon_serial_);
    gchar* path = g_build_filename(folder_.c_str(), (name + ".png").c_str(), nullptr);
    // g_file_set_contents writes a temporary file and renames it into place.
    gboolean written = g_file_set_contents(path, png, static_cast<gssize>(size), &error);
    g_free(png);
    std::string file = path;
    g_free(path);
    if (!written) {
      std::string message = error ? error->message : "unknown error";
      g_clear_error(&error);
      throw CommandError("tray: cannot write the icon: " + message);
    }
    files_.push_back(file);
    return name;
  }

  void install_menu(const std::string& id, Icon& icon, const std::vector<TrayMenuItem>& items) {
    GtkWidget* menu = gtk_menu_new();
    g_object_ref_sink(menu);
    for (const auto& item : items) {
      GtkWidget* widget;
      if (item.separator()) {
        widget = gtk_separator_menu_item_new();
      } else {
        widget = gtk_menu_item_new_with_label(valid_utf8(item.label).c_str());
        auto* activation = new MenuActivation{this, id, item.id};
        g_signal_connect_data(
            widget, "activate", G_CALLBACK(&IndicatorTray::on_activate), activation,
            [](gpointer data, GClosure*) { delete static_cast<MenuActivation*>(data); }, GConnectFlags(0));
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
    }
    gtk_widget_show_all(menu);
    app_indicator_set_menu(icon.indicator, GTK_MENU(menu));
    if (icon.menu) {
      gtk_widget_destroy(icon.menu);
      g_object_unref(icon.menu);
    }
    icon.menu = menu;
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
    auto* deferred = new Deferred{item.tray->alive_, item.tray, item.icon_id, item.item_id};
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer d) -> gboolean {
          std::unique_ptr<Deferred> call(static_cast<Deferred*>(d));
          if (!*call->alive) return G_SOURCE_REMOVE;
          auto it = call->tray->icons_.find(call->icon_id);
          if (it == call->tray->icons_.end() || !it->second.on_menu) return G_SOURCE_REMOVE;
          auto handler = it->second.on_menu;  // a copy: the handler may replace the icon's menu
          guarded("tray menu", [&] { handler(call->item_id); });
          return G_SOURCE_REMOVE;
        },
        deferred, nullptr);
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
