#pragma once
// PNG reading and writing with libpng. `decode_png` keeps the stored pixel format (colour type,
// bit depth, palette, transparency and colour-space chunks), so a crop of a frame is written back
// exactly as it was read; `decode_png_rgba` converts any PNG to 8-bit RGBA. Failures throw
// PngError with the library's message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_layer.h"

namespace kelpa {

class PngError : public std::runtime_error {
 public:
  explicit PngError(const std::string& message) : std::runtime_error(message) {}
};

// PNG colour types, as the format numbers them.
enum class PngColour : int { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };

struct PngImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  PngColour colour = PngColour::Rgba;
  int bit_depth = 8;  // as stored: 1, 2, 4, 8 or 16
  // Rows top to bottom without padding. Depths below 8 hold one byte per pixel (the index or
  // grey value unscaled); depth 16 holds big-endian samples.
  std::vector<std::uint8_t> pixels;

  std::vector<std::uint8_t> palette;        // RGB triples
  std::vector<std::uint8_t> palette_alpha;  // transparency of the first palette entries
  std::optional<std::uint16_t> trns_gray;
  std::optional<std::uint16_t> trns_red, trns_green, trns_blue;
  // Colour-space chunks, carried along unchanged.
  std::optional<int> srgb_intent;
  std::optional<std::int32_t> gamma;  // PNG fixed point (1/100000)
  std::optional<std::string> icc_name;
  std::string icc_profile;

  std::size_t channels() const;
  std::size_t bytes_per_pixel() const;  // of `pixels`
  std::size_t stride() const { return bytes_per_pixel() * width; }
};

struct PngOptions {
  int level = 6;             // zlib level 0-9
  bool filter_none = false;  // true: no row filtering; false: the library's adaptive choice
};

// Frames: the fastest compression level and no row filtering, so a full screen encodes in a few
// tens of milliseconds (bench/capture_bench.cpp).
inline constexpr PngOptions kFramePng{1, true};
// Backdrops: the same. On screen contents the adaptive filters and higher levels cost two to five
// times the time and make the file no smaller.
inline constexpr PngOptions kBackdropPng{1, true};

// The decoder refuses images whose pixels would need more than this.
inline constexpr std::size_t kMaxDecodedBytes = std::size_t(512) << 20;

std::string encode_png(const PngImage& image, const PngOptions& options);
std::string encode_png_rgba(const RgbaImage& image, const PngOptions& options);
PngImage decode_png(std::string_view bytes);
RgbaImage decode_png_rgba(std::string_view bytes);

// The pixels of the rectangle, which must lie inside the image; everything else is kept.
PngImage crop_png(const PngImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

}  // namespace kelpa
