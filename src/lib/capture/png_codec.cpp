/*
 * Converts between PNG bytes in memory and pixel buffers by way of libpng. Decoding sets a Reader
 * over the caller's bytes, takes the header first, sizes the pixel buffer from it and only then
 * reads the rows. Encoding gathers size, pixels and settings in a Layout, which write_image feeds
 * to libpng while the output grows in a string. On both sides a libpng error leaves its text in an
 * ErrorText, jumps back to the setjmp of the running helper and is thrown as PngError by that
 * helper's caller.
 */
#include "capture/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace kelpa {
namespace {

// libpng reports errors by longjmp. Every function below that calls into it holds no C++ object
// with a destructor between its setjmp and the library calls, so a jump skips nothing; the
// objects live in the callers.

struct ErrorText {
  // A fixed array, so storing a message just before the jump needs no allocation; longer texts are
  // cut to 255 characters.
  char message[256] = "unknown PNG error";
};

// libpng requires that an error handler never returns, hence the jump at the end. The text is
// copied first because it is read only after the failed call has been abandoned.
void on_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorText*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "unknown PNG error");
  png_longjmp(png, 1);
}

// Without a handler of our own libpng would print its warnings to stderr.
void on_warning(png_structp, png_const_charp) {}

// ---- reading -----------------------------------------------------------------------------------

struct Source {
  // Borrowed from the caller: the bytes must stay alive as long as the Reader does.
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void read_from(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  // `pos` never exceeds `size`, so the subtraction cannot wrap, whereas `pos + n` could. With 100
  // bytes and `pos` at 90, a request for 12 ends here, as png_error does not return.
  if (s->size - s->pos < n) png_error(png, "the file ends before the image does");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

// Mixes two views: depth and colour describe the file, `rowbytes` the rows as delivered. A 16-bit
// RGB image 10 pixels wide has 60-byte rows as stored, but `rowbytes` is 40 when RGBA was asked
// for.
struct Header {
  png_uint_32 width;
  png_uint_32 height;
  int bit_depth;  // as stored
  int colour;
  png_size_t rowbytes;  // after the transforms
};

bool read_header(png_structp png, png_infop info, Header* h, bool to_rgba) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &h->width, &h->height, &h->bit_depth, &h->colour, &interlace, nullptr, nullptr);
  // These calls only register conversions, so they must stand between png_read_info, which
  // supplies the facts they depend on, and png_read_update_info, which puts them into effect. A
  // 4-bit grey image without tRNS becomes 8-bit grey, then RGB, then RGB with a filler byte.
  if (to_rgba) {
    if (h->colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (h->colour == PNG_COLOR_TYPE_GRAY && h->bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (trns) png_set_tRNS_to_alpha(png);
    if (h->bit_depth == 16) png_set_strip_16(png);
    if (h->colour == PNG_COLOR_TYPE_GRAY || h->colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // With tRNS the fourth byte already comes from the alpha conversion; only images with no
    // transparency at all get the constant opaque one.
    if (!(h->colour & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  } else if (h->bit_depth < 8) {
    // Unpacks to one byte per pixel without scaling: a 1-bit sample of 1 stays 1 and does not
    // become 255.
    png_set_packing(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  h->rowbytes = png_get_rowbytes(png, info);
  return true;
}

// Reading on to the end chunk makes a file that breaks off after its pixels fail too, even though
// the rows are filled by then.
bool read_rows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Owns the libpng structs of one decode. libpng holds the addresses of `error_` and `source_`, so
// a Reader cannot be copied. Call header() once, then rows() with its result.
class Reader {
 public:
  explicit Reader(std::string_view bytes)
      : source_{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0} {
    // The length test keeps png_sig_cmp inside short input. `pos` stays 0, so libpng reads the
    // signature again itself.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
      throw PngError("not a PNG file");
    }
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error_, on_error, on_warning);
    if (!png_) throw PngError("out of memory");
    info_ = png_create_info_struct(png_);
    // A constructor that throws gets no destructor call, so the first struct is released by hand.
    if (!info_) {
      png_destroy_read_struct(&png_, nullptr, nullptr);
      throw PngError("out of memory");
    }
    png_set_read_fn(png_, &source_, read_from);
  }
  ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  Header header(bool to_rgba) {
    Header h{};
    if (!read_header(png_, info_, &h, to_rgba)) fail();
    // Checked before the callers allocate. Dividing avoids an overflowing product, and the zero
    // test guards the division. At 40000 bytes per row the quotient is 13421, so an image 13422
    // rows high is refused.
    if (h.rowbytes != 0 && h.height > kMaxDecodedBytes / h.rowbytes) {
      throw PngError("the image is larger than the decoder's limit of 512 MiB");
    }
    return h;
  }

  // `out` must have room for `rowbytes * height` bytes; the row pointers made here all point into
  // it.
  void rows(const Header& h, std::uint8_t* out) {
    std::vector<png_bytep> rows(h.height);
    for (png_uint_32 y = 0; y < h.height; ++y) rows[y] = out + static_cast<std::size_t>(y) * h.rowbytes;
    if (!read_rows(png_, info_, rows.data())) fail();
  }

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  [[noreturn]] void fail() const { throw PngError(error_.message); }

  ErrorText error_;
  Source source_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// ---- writing -----------------------------------------------------------------------------------

struct Sink {
  std::string* out;
};

// A C++ exception must not travel through libpng's C frames, so a failed append is caught here.
// png_error is called after the handler has ended, because a jump out of a catch block would skip
// the exception's cleanup.
void write_to(png_structp png, png_bytep data, png_size_t n) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    sink->out->append(reinterpret_cast<const char*>(data), n);
  } catch (...) {
    ok = false;
  }
  if (!ok) png_error(png, "out of memory");
}

// Leaving the flush handler out would make libpng use its default one, which expects a FILE.
void flush_nothing(png_structp) {}

// Only borrowed pointers and plain values; whatever they point to must outlive the encode call.
struct Layout {
  png_uint_32 width;
  png_uint_32 height;
  int colour;
  int bit_depth;
  const std::uint8_t* pixels;
  std::size_t stride;
  const PngImage* extras;  // palette, transparency and colour chunks; null for none
  int level;
  bool filter_none;
};

bool write_image(png_structp png, png_infop info, const Layout* l) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, l->width, l->height, l->bit_depth, l->colour, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, l->level);
  if (l->filter_none) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  if (const PngImage* e = l->extras) {
    // Three bytes make one entry, so 48 bytes are 16 colours.
    if (!e->palette.empty()) {
      png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(e->palette.data()),
                   static_cast<int>(e->palette.size() / 3));
    }
    if (!e->palette_alpha.empty()) {
      png_set_tRNS(png, info, e->palette_alpha.data(), static_cast<int>(e->palette_alpha.size()), nullptr);
    } else if (e->trns_gray || e->trns_red) {
      png_color_16 c{};
      c.gray = e->trns_gray.value_or(0);
      c.red = e->trns_red.value_or(0);
      c.green = e->trns_green.value_or(0);
      c.blue = e->trns_blue.value_or(0);
      png_set_tRNS(png, info, nullptr, 0, &c);
    }
    if (e->srgb_intent) png_set_sRGB(png, info, *e->srgb_intent);
    if (e->gamma) png_set_gAMA_fixed(png, info, *e->gamma);
    if (e->icc_name) {
      png_set_iCCP(png, info, e->icc_name->c_str(), PNG_COMPRESSION_TYPE_BASE,
                   reinterpret_cast<png_const_bytep>(e->icc_profile.data()),
                   static_cast<png_uint_32>(e->icc_profile.size()));
    }
  }
  png_write_info(png, info);
  // The buffer holds one byte per pixel; packing squeezes a 2-bit row of 10 pixels from 10 bytes
  // into 3. Like other write transforms it is set after png_write_info.
  if (l->bit_depth < 8) png_set_packing(png);
  for (png_uint_32 y = 0; y < l->height; ++y) png_write_row(png, l->pixels + y * l->stride);
  png_write_end(png, nullptr);
  return true;
}

// The structs are destroyed before the result is examined, so success and failure free them alike;
// a partly written string is dropped by the throw.
std::string encode(const Layout& layout) {
  ErrorText error;
  std::string out;
  Sink sink{&out};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_error, on_warning);
  if (!png) throw PngError("out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw PngError("out of memory");
  }
  png_set_write_fn(png, &sink, write_to, flush_nothing);
  const bool ok = write_image(png, info, &layout);
  png_destroy_write_struct(&png, &info);
  if (!ok) throw PngError(error.message);
  return out;
}

}  // namespace

std::size_t PngImage::channels() const {
  switch (colour) {
    case PngColour::Gray:
    case PngColour::Palette:
      return 1;
    case PngColour::GrayAlpha:
      return 2;
    case PngColour::Rgb:
      return 3;
    case PngColour::Rgba:
      return 4;
  }
  return 4;
}

// Depths below 8 still count a whole byte: 1-bit grey gives 1, 16-bit RGBA gives 8.
std::size_t PngImage::bytes_per_pixel() const { return channels() * (bit_depth == 16 ? 2 : 1); }

std::string encode_png(const PngImage& image, const PngOptions& options) {
  // The row loop trusts stride and height, so a shorter buffer would be read past its end.
  if (image.pixels.size() != image.stride() * image.height) throw PngError("the pixel buffer does not match the size");
  return encode({image.width, image.height, static_cast<int>(image.colour), image.bit_depth, image.pixels.data(),
                 image.stride(), &image, options.level, options.filter_none});
}

std::string encode_png_rgba(const RgbaImage& image, const PngOptions& options) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  if (image.pixels.size() != stride * image.height) throw PngError("the pixel buffer does not match the size");
  return encode({image.width, image.height, PNG_COLOR_TYPE_RGBA, 8, image.pixels.data(), stride, nullptr, options.level,
                 options.filter_none});
}

PngImage decode_png(std::string_view bytes) {
  Reader reader(bytes);
  const Header h = reader.header(false);
  PngImage image;
  image.width = h.width;
  image.height = h.height;
  image.colour = static_cast<PngColour>(h.colour);
  image.bit_depth = h.bit_depth;
  // Compares libpng's row length with the stride the rest of the code computes. 16-bit RGB, 10
  // wide, must give 3 * 2 * 10 = 60.
  if (h.rowbytes != image.stride()) throw PngError("unexpected row layout");
  image.pixels.resize(h.rowbytes * h.height);
  reader.rows(h, image.pixels.data());

  // The pointers fetched below belong to the Reader's structs, so everything is copied out before
  // it goes.
  png_structp png = reader.png();
  png_infop info = reader.info();
  if (png_get_valid(png, info, PNG_INFO_PLTE)) {
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    for (int i = 0; i < count; ++i)
      image.palette.insert(image.palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_bytep alpha = nullptr;
    int count = 0;
    png_color_16p colour = nullptr;
    png_get_tRNS(png, info, &alpha, &count, &colour);
    // In a palette image the alpha list may be shorter than the palette.
    if (image.colour == PngColour::Palette) {
      if (alpha) image.palette_alpha.assign(alpha, alpha + count);
    } else if (colour && image.colour == PngColour::Gray) {
      image.trns_gray = colour->gray;
    } else if (colour && image.colour == PngColour::Rgb) {
      image.trns_red = colour->red;
      image.trns_green = colour->green;
      image.trns_blue = colour->blue;
    }
  }
  // The getters return 0 for an absent chunk, which leaves the optional empty and keeps the chunk
  // out of a later encode.
  int intent = 0;
  if (png_get_sRGB(png, info, &intent)) image.srgb_intent = intent;
  png_fixed_point gamma = 0;
  if (png_get_gAMA_fixed(png, info, &gamma)) image.gamma = gamma;
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 length = 0;
  if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && name && profile) {
    image.icc_name = name;
    // The profile is binary and may contain zero bytes, so its length is passed along.
    image.icc_profile.assign(reinterpret_cast<const char*>(profile), length);
  }
  return image;
}

RgbaImage decode_png_rgba(std::string_view bytes) {
  Reader reader(bytes);
  const Header h = reader.header(true);
  if (h.rowbytes != static_cast<std::size_t>(h.width) * 4) throw PngError("unexpected row layout");
  RgbaImage image;
  image.width = h.width;
  image.height = h.height;
  image.pixels.resize(h.rowbytes * h.height);
  reader.rows(h, image.pixels.data());
  return image;
}

PngImage crop_png(const PngImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  // Testing the corner first keeps the subtractions from wrapping, and no sum can overflow. In an
  // image 100 wide, x = 90 leaves 10, so a width of 20 is refused.
  if (x > image.width || y > image.height || width > image.width - x || height > image.height - y) {
    throw PngError("the region lies outside the image");
  }
  PngImage out;
  out.colour = image.colour;
  out.bit_depth = image.bit_depth;
  out.palette = image.palette;
  out.palette_alpha = image.palette_alpha;
  out.trns_gray = image.trns_gray;
  out.trns_red = image.trns_red;
  out.trns_green = image.trns_green;
  out.trns_blue = image.trns_blue;
  out.srgb_intent = image.srgb_intent;
  out.gamma = image.gamma;
  out.icc_name = image.icc_name;
  out.icc_profile = image.icc_profile;
  out.width = width;
  out.height = height;
  // Pixels fill whole bytes at every depth, so a crop never splits one. With 4 bytes per pixel, a
  // source stride of 400, x = 10 and y = 2, the first copy starts at byte 840.
  const std::size_t bpp = image.bytes_per_pixel();
  const std::size_t src_stride = image.stride(), dst_stride = out.stride();
  out.pixels.assign(dst_stride * height, 0);
  for (std::uint32_t row = 0; row < height; ++row) {
    std::memcpy(out.pixels.data() + row * dst_stride, image.pixels.data() + (y + row) * src_stride + x * bpp,
                dst_stride);
  }
  return out;
}

}  // namespace kelpa
