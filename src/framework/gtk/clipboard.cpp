#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "callback_guard.h"
#include "desktop_services.h"
#include "glib_owned.h"
#include "framework/core/error.h"
#include "icon.h"

namespace kelpa::fw::gtk {
namespace {

// What the clipboard offers while we own it: the PNG exactly as the page made it under
// "image/png", and the decoded picture in every other image format the toolkit writes.
struct OfferedImage {
  std::string png;
  glib::Object<GdkPixbuf> picture;
};

void hand_over(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner) {
  guarded("clipboard request", [&] {
    const auto& offered = *static_cast<const OfferedImage*>(owner);
    glib::Text target(gdk_atom_name(gtk_selection_data_get_target(data)));
    if (target && std::string(target.get()) == "image/png") {
      gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                             reinterpret_cast<const guchar*>(offered.png.data()),
                             static_cast<gint>(offered.png.size()));
    } else {
      gtk_selection_data_set_pixbuf(data, offered.picture.get());
    }
  });
}

void release(GtkClipboard*, gpointer owner) { delete static_cast<OfferedImage*>(owner); }

class GtkImageClipboard final : public Clipboard {
 public:
  ~GtkImageClipboard() override {
    // Hand what we own to a clipboard manager, if there is one, so it outlives the program.
    if (owns_image_) gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  }

  void write_image(const std::string& encoded_image) override {
    glib::Object<GdkPixbuf> image = decode_image(encoded_image);
    if (!image) throw CommandError("clipboard: not an image the clipboard can take");
    auto offered = std::make_unique<OfferedImage>();
    offered->picture = std::move(image);
    // Other formats than PNG are offered converted; the PNG itself goes out byte for byte.
    if (is_png(encoded_image)) offered->png = encoded_image;

    glib::Owned<GtkTargetList, gtk_target_list_unref> targets(gtk_target_list_new(nullptr, 0));
    if (!offered->png.empty()) gtk_target_list_add(targets.get(), gdk_atom_intern_static_string("image/png"), 0, 0);
    gtk_target_list_add_image_targets(targets.get(), 0, TRUE);
    gint count = 0;
    GtkTargetEntry* entries = gtk_target_table_new_from_list(targets.get(), &count);

    // The clipboard belongs to the program, not to the window that asked: the picture stays
    // offered after that window has closed, until another program takes the clipboard.
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    OfferedImage* owner = offered.release();
    const gboolean taken =
        gtk_clipboard_set_with_data(clipboard, entries, static_cast<guint>(count), hand_over, release, owner);
    gtk_target_table_free(entries, count);
    if (!taken) {
      delete owner;
      throw CommandError("clipboard: the clipboard could not be taken");
    }
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    owns_image_ = true;
  }

 private:
  static bool is_png(const std::string& bytes) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    return bytes.size() >= 8 && bytes.compare(0, 8, kSignature, 8) == 0;
  }

  bool owns_image_ = false;
};

}  // namespace

std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<GtkImageClipboard>(); }

}  // namespace kelpa::fw::gtk
