/*
 * Turns encoded image bytes into a GdkPixbuf and copies pixels between pixbufs and IconImage,
 * whose rows are packed at width * 4 bytes. Failures come back by value, as a null pixbuf or an
 * IconImage without pixels, and the GLib error text is dropped.
 */
#include "icon.h"

#include <cstring>

#include "glib_owned.h"

namespace kelpa::fw::gtk {

glib::Object<GdkPixbuf> decode_image(const std::string& encoded) {
  if (encoded.empty()) return nullptr;
  glib::Object<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  glib::Error error;
  bool ok = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(encoded.data()), encoded.size(),
                                    glib::out(error));
  // A failed write has closed the loader already; otherwise it must be closed before use.
  if (ok) ok = gdk_pixbuf_loader_close(loader.get(), glib::out(error));
  // The loader owns its pixbuf, so a reference of our own is taken before the loader goes away on
  // return.
  return ok ? glib::ref(gdk_pixbuf_loader_get_pixbuf(loader.get())) : nullptr;
}

IconImage to_icon_image(GdkPixbuf* source) {
  IconImage image;
  if (!source) return image;
  // FALSE means that no colour is turned transparent: the added alpha channel is fully opaque.
  glib::Object<GdkPixbuf> pixbuf = gdk_pixbuf_get_has_alpha(source)
                                       ? glib::ref(source)
                                       : glib::Object<GdkPixbuf>(gdk_pixbuf_add_alpha(source, FALSE, 0, 0, 0));
  if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8 || gdk_pixbuf_get_n_channels(pixbuf.get()) != 4) {
    return image;
  }
  const int width = gdk_pixbuf_get_width(pixbuf.get());
  const int height = gdk_pixbuf_get_height(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Rows are copied one at a time because a pixbuf may pad them: 3 pixels take 12 bytes here,
    // whatever the stride is, and one bulk copy would carry the padding along and skew the
    // picture.
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * width * 4,
                pixels + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width) * 4);
  }
  return image;
}

glib::Object<GdkPixbuf> from_icon_image(const IconImage& image) {
  constexpr int kLargest = 1 << 14;
  if (image.width <= 0 || image.height <= 0 || image.width > kLargest || image.height > kLargest) return nullptr;
  // The pixbuf will read height rows of width * 4 bytes, so a 2 by 2 image must bring exactly 16.
  const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
  if (image.rgba.size() != expected) return nullptr;
  glib::Bytes bytes(g_bytes_new(image.rgba.data(), image.rgba.size()));
  return glib::Object<GdkPixbuf>(
      gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height, image.width * 4));
}

}  // namespace kelpa::fw::gtk
