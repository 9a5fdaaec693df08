#pragma once
// Conversions between encoded images, GdkPixbuf and the framework's RGBA icons.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "framework/core/platform.h"
#include "glib_owned.h"

namespace kelpa::fw::gtk {

// Decodes PNG (or any format GdkPixbuf reads); null when it does not decode.
glib::Object<GdkPixbuf> decode_image(const std::string& encoded);

// Straight (non-premultiplied) RGBA rows, top to bottom.
IconImage to_icon_image(GdkPixbuf* source);

// Null when the image is empty or its pixel buffer has the wrong size.
glib::Object<GdkPixbuf> from_icon_image(const IconImage& image);

}  // namespace kelpa::fw::gtk
