#include "icon.h"

#include <cstring>

namespace kelpa::fw::gtk {

GdkPixbuf* decode_image(const std::string& encoded) {
  if (encoded.empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(encoded.data()), encoded.size(), &error);
  g_clear_error(&error);
  // A failed write has closed the loader already; otherwise it must be closed before use.
  if (ok) ok = gdk_pixbuf_loader_close(loader, &error);
  g_clear_error(&error);
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  return pixbuf;
}

IconImage to_icon_image(GdkPixbuf* source) {
  IconImage image;
  if (!source) return image;
  GdkPixbuf* pixbuf = gdk_pixbuf_get_has_alpha(source) ? GDK_PIXBUF(g_object_ref(source))
                                                       : gdk_pixbuf_add_alpha(source, FALSE, 0, 0, 0);
  if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_n_channels(pixbuf) != 4) {
    if (pixbuf) g_object_unref(pixbuf);
    return image;
  }
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * width * 4,
                pixels + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width) * 4);
  }
  g_object_unref(pixbuf);
  return image;
}

GdkPixbuf* from_icon_image(const IconImage& image) {
  constexpr int kLargest = 1 << 14;
  if (image.width <= 0 || image.height <= 0 || image.width > kLargest || image.height > kLargest) return nullptr;
  const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
  if (image.rgba.size() != expected) return nullptr;
  GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height,
                                                image.width * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace kelpa::fw::gtk
