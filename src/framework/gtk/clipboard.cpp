#include <gtk/gtk.h>

#include "desktop_services.h"
#include "framework/core/error.h"
#include "icon.h"

namespace kelpa::fw::gtk {
namespace {

class GtkImageClipboard final : public Clipboard {
 public:
  ~GtkImageClipboard() override {
    // Hand what we own to a clipboard manager, if there is one, so it outlives the program.
    if (owns_image_) gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  }

  void write_image(const std::string& encoded_image) override {
    glib::Object<GdkPixbuf> image = decode_image(encoded_image);
    if (!image) throw CommandError("clipboard: not an image the clipboard can take");
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_image(clipboard, image.get());
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    owns_image_ = true;
  }

 private:
  bool owns_image_ = false;
};

}  // namespace

std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<GtkImageClipboard>(); }

}  // namespace kelpa::fw::gtk
