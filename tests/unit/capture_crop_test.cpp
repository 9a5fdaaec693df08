// PNG frames and the crop of a region into a drawing's backdrop: formats kept pixel for pixel,
// regions clipped at the frame's edge, refusals that touch no file, and frames read only from the
// capture folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "capture/backdrop_crop.h"
#include "capture/png_codec.h"
#include "capture/read_file.h"
#include "framework/core/error.h"
#include "temp_home.h"

namespace kelpa {
namespace {

namespace fs = std::filesystem;

// Small PNG files written by hand (not by libpng), so the decoder is checked against the format.
// Gray, 8-bit, 4x3: value = 10*x + 100*y; with a gAMA chunk.
const unsigned char kGray8[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00, 0x00, 0x91, 0x9f, 0xf1,
    0x1a, 0x00, 0x00, 0x00, 0x04, 0x67, 0x41, 0x4d, 0x41, 0x00, 0x00, 0xb1, 0x8f, 0x0b, 0xfc, 0x61,
    0x05, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0xe0, 0x12, 0x91,
    0x63, 0x48, 0xc9, 0xab, 0x68, 0x62, 0x38, 0x71, 0xe9, 0xce, 0x33, 0x00, 0x18, 0x47, 0x05, 0x65,
    0x03, 0x14, 0xff, 0xfa, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Palette, 4-bit, 5x2: index = (x + 2*y) % 6; entry i = (40i, 255-40i, i); tRNS alpha 0 and 128 for entries 0 and 1.
const unsigned char kPalette4[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x04, 0x03, 0x00, 0x00, 0x00, 0x62, 0x44, 0x0b, 0x6e, 0x00,
    0x00, 0x00, 0x12, 0x50, 0x4c, 0x54, 0x45, 0x00, 0xff, 0x00, 0x28, 0xd7, 0x01, 0x50, 0xaf, 0x02, 0x78,
    0x87, 0x03, 0xa0, 0x5f, 0x04, 0xc8, 0x37, 0x05, 0x89, 0x74, 0xf4, 0x03, 0x00, 0x00, 0x00, 0x02, 0x74,
    0x52, 0x4e, 0x53, 0x00, 0x80, 0x9b, 0x2b, 0x4e, 0x18, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54,
    0x78, 0x9c, 0x63, 0x60, 0x54, 0x76, 0x60, 0x50, 0x76, 0x65, 0x00, 0x00, 0x03, 0x14, 0x00, 0xcd, 0xc2,
    0xba, 0xed, 0x57, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// RGB, 16-bit, 3x2: red = 1000x + 7, green = 2000y + 9, blue = 0xABCD (big-endian samples).
const unsigned char kRgb16[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x02, 0x10, 0x02, 0x00, 0x00, 0x00, 0x42, 0x86, 0x2d, 0x0e, 0x00, 0x00, 0x00, 0x23, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x67, 0xe0, 0x5c, 0x7d, 0x96, 0xf9, 0x3d, 0x88, 0x64, 0xbf, 0x0e,
    0x22, 0x19, 0x18, 0xd8, 0xd9, 0x6f, 0x82, 0x84, 0x40, 0x24, 0xfb, 0x75, 0x10, 0x09, 0x00, 0xf1, 0xa8, 0x0f, 0x3a,
    0xa4, 0x60, 0x3f, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// The size is passed along because the data contains zero bytes, at which a C string would end.
std::string bytes_of(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
// Takes the name of an array, not a pointer: sizeof on a pointer would give the size of the
// pointer itself.
#define FIXTURE(name) bytes_of(name, sizeof name)

// Gives every channel its own formula so that a swapped channel, a shifted row or a lost alpha
// shows up. Pixel (2, 1) is (14, 13, 3, 253). Products above 255 wrap: at x = 37 the red value 259
// becomes 3.
RgbaImage pattern(std::uint32_t w, std::uint32_t h) {
  RgbaImage img{w, h, {}};
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      img.pixels.insert(img.pixels.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                           static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return img;
}

// The RGBA bytes of the rectangle of an RGBA image.
std::vector<std::uint8_t> rgba_region(const RgbaImage& img, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                                      std::uint32_t h) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t row = y; row < y + h; ++row) {
    // Four bytes per pixel, rows without padding. The row is widened before the multiplication so
    // that the offset is not computed in 32 bits. Nothing is clipped here, so the rectangle must
    // lie inside the image.
    auto begin = img.pixels.begin() + (static_cast<std::size_t>(row) * img.width + x) * 4;
    out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(w) * 4);
  }
  return out;
}

TEST(PngCodec, RgbaFramesRoundTripExactly) {
  const RgbaImage img = pattern(37, 19);
  // The options may change how the data is packed but not a single pixel, the varying alpha
  // included.
  for (const PngOptions& options : {kFramePng, kBackdropPng, PngOptions{}}) {
    const RgbaImage back = decode_png_rgba(encode_png_rgba(img, options));
    EXPECT_EQ(back.width, 37u);
    EXPECT_EQ(back.height, 19u);
    EXPECT_EQ(back.pixels, img.pixels);
  }
}

TEST(PngCodec, KeepsTheStoredFormat) {
  const PngImage gray = decode_png(FIXTURE(kGray8));
  EXPECT_EQ(gray.colour, PngColour::Gray);
  EXPECT_EQ(gray.bit_depth, 8);
  // Row by row from 10*x + 100*y: the last pixel, (3, 2), gives 30 + 200 = 230.
  EXPECT_EQ(gray.pixels, (std::vector<std::uint8_t>{0, 10, 20, 30, 100, 110, 120, 130, 200, 210, 220, 230}));
  // PNG stores gamma multiplied by 100000, so this is 1/2.2.
  EXPECT_EQ(gray.gamma, 45455);

  const PngImage pal = decode_png(FIXTURE(kPalette4));
  EXPECT_EQ(pal.colour, PngColour::Palette);
  EXPECT_EQ(pal.bit_depth, 4);
  // Indices come out one per byte although the file packs two into each. The second row starts at
  // (0 + 2) % 6 = 2 and wraps from 5 to 0 at its end.
  EXPECT_EQ(pal.pixels, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 2, 3, 4, 5, 0}));
  // Six entries of three bytes; an assertion, because the next line indexes into the palette.
  ASSERT_EQ(pal.palette.size(), 18u);
  // Offset 3 * 5 + 1 is the green byte of entry 5.
  EXPECT_EQ(pal.palette[3 * 5 + 1], 255 - 200);
  // The alpha list may be shorter than the palette; entries past its end count as opaque.
  EXPECT_EQ(pal.palette_alpha, (std::vector<std::uint8_t>{0, 128}));

  const PngImage deep = decode_png(FIXTURE(kRgb16));
  EXPECT_EQ(deep.colour, PngColour::Rgb);
  EXPECT_EQ(deep.bit_depth, 16);
  // Pixel (2, 1): red 2007 = 0x07D7, green 2009 = 0x07D9, blue 0xABCD.
  const std::size_t at = deep.stride() + 2 * 6;
  // `at` skips one row and then two pixels of six bytes, three samples of two bytes each. Samples
  // stay big-endian, as in the file.
  EXPECT_EQ(std::vector<std::uint8_t>(deep.pixels.begin() + at, deep.pixels.begin() + at + 6),
            (std::vector<std::uint8_t>{0x07, 0xd7, 0x07, 0xd9, 0xab, 0xcd}));
}

TEST(PngCodec, ConvertsAnyFormatToRgba) {
  const RgbaImage pal = decode_png_rgba(FIXTURE(kPalette4));
  // Pixel (1, 0) is entry 1: (40, 215, 1) at alpha 128; pixel (2, 0) entry 2 is opaque.
  EXPECT_EQ(rgba_region(pal, 1, 0, 2, 1), (std::vector<std::uint8_t>{40, 215, 1, 128, 80, 175, 2, 255}));
  const RgbaImage gray = decode_png_rgba(FIXTURE(kGray8));
  // A gray value is copied to all three colour channels and gets full alpha.
  EXPECT_EQ(rgba_region(gray, 3, 2, 1, 1), (std::vector<std::uint8_t>{230, 230, 230, 255}));
}

TEST(PngCodec, RefusesWhatIsNotAWholePng) {
  const std::string good = FIXTURE(kGray8);
  EXPECT_THROW(decode_png("GIF89a not a png"), PngError);
  EXPECT_THROW(decode_png(""), PngError);
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the end of the chunk before
  // it.
  EXPECT_THROW(decode_png(good.substr(0, good.size() - 20)), PngError);
  std::string flipped = good;
  // The signature (8 bytes) and the IHDR chunk (25) end at offset 33, so byte 40 belongs to the
  // chunk after them: damage outside the pixel data is refused too.
  flipped[40] ^= 0x55;  // a damaged chunk
  EXPECT_THROW(decode_png(flipped), PngError);
  // The encoder refuses an image with no width instead of writing a file that could not be read
  // back.
  EXPECT_THROW(encode_png_rgba(RgbaImage{0, 5, {}}, kFramePng), PngError);
}

// ---- save_capture_region ------------------------------------------------------------------------

class Crop : public ::testing::Test {
 protected:
  // home_ and frame_ are initialised before this body runs, so the frame can be written at once.
  // Each test thus starts with one good 40x30 frame in the capture folder and no drawings folder,
  // whose absence later serves as proof that a refusal wrote nothing.
  Crop() {
    fs::create_directories(frames());
    write(frames() / "frame.png", encode_png_rgba(frame_, kFramePng));
  }

  fs::path data() const { return home_.root() / "data" / "app"; }
  fs::path frames() const { return data() / "capture-tmp"; }
  fs::path drawings() const { return data() / "drawings"; }
  std::string frame_path() const { return (frames() / "frame.png").string(); }

  static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

  CaptureResult crop(const std::string& src, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                     const std::string& id = "d1") {
    return save_capture_region(data(), src, x, y, w, h, id);
  }
  // Returns the text of the refusal. A crop that succeeds is recorded as a failure, and the empty
  // text returned then also fails the caller's comparison.
  std::string crop_error(const std::string& src, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                         const std::string& id = "d1") {
    try {
      crop(src, x, y, w, h, id);
    } catch (const fw::CommandError& e) {
      return e.what();
    }
    ADD_FAILURE() << "the crop succeeded";
    return "";
  }

  kelpa::testing::TempHome home_;
  // The frame is also kept in memory, as the reference that the cropped pixels are compared with.
  RgbaImage frame_ = pattern(40, 30);
};

TEST_F(Crop, RegionsAreCutPixelForPixelAndClippedAtTheEdge) {
  struct Case {
    std::uint32_t x, y, w, h;
    std::uint32_t cw, ch;  // the size written
  } cases[] = {
      {0, 0, 40, 30, 40, 30},     // the whole frame
      {5, 7, 10, 4, 10, 4},       // inside
      {35, 20, 100, 100, 5, 10},  // past the right and bottom edges
      {39, 29, 1, 1, 1, 1},       // the last pixel
      {0, 25, 4294967295u, 4294967295u, 40, 5},
  };
  // Sizes are cut to what remains of the frame: at (35, 20) that is 40 - 35 = 5 by 30 - 20 = 10.
  // The last row guards against wrapping, since 25 + 4294967295 is 24 in 32 bits, yet five rows
  // must come out.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    const CaptureResult r = crop(frame_path(), c.x, c.y, c.w, c.h);
    EXPECT_EQ(r.path, (drawings() / "d1.png").string());
    EXPECT_EQ(r.width, c.cw);
    EXPECT_EQ(r.height, c.ch);
    // Decoded from the file on disk, so the check covers the written bytes and not just the
    // returned numbers.
    const RgbaImage written = decode_png_rgba(read_file(drawings() / "d1.png"));
    ASSERT_EQ(written.width, c.cw);
    // Uses the clipped size, as rgba_region would read past the image with the requested one.
    EXPECT_EQ(written.pixels, rgba_region(frame_, c.x, c.y, c.cw, c.ch));
  }
  // Each save replaced the file whole: nothing else is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(drawings()), fs::directory_iterator()), 1);
}

TEST_F(Crop, NonRgbaFramesKeepTheirFormat) {
  write(frames() / "pal.png", FIXTURE(kPalette4));
  // Indices are (x + 2*y) % 6, so columns 1 to 3 give 1, 2, 3 in the first row and 3, 4, 5 in the
  // second.
  CaptureResult r = crop((frames() / "pal.png").string(), 1, 0, 3, 2);
  EXPECT_EQ(r.width, 3u);
  PngImage out = decode_png(read_file(r.path));
  EXPECT_EQ(out.colour, PngColour::Palette);
  EXPECT_EQ(out.bit_depth, 4);
  EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{1, 2, 3, 3, 4, 5}));
  // The palette is carried over whole even though entry 0 is not used by the region; the indices
  // can then stay unchanged.
  EXPECT_EQ(out.palette, decode_png(FIXTURE(kPalette4)).palette);
  EXPECT_EQ(out.palette_alpha, (std::vector<std::uint8_t>{0, 128}));

  write(frames() / "deep.png", FIXTURE(kRgb16));
  // Only pixel (2, 1) of the 3x2 frame is left after clipping the 5x5 request.
  r = crop((frames() / "deep.png").string(), 2, 1, 5, 5, "d2");
  out = decode_png(read_file(r.path));
  EXPECT_EQ(out.bit_depth, 16);
  EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{0x07, 0xd7, 0x07, 0xd9, 0xab, 0xcd}));

  write(frames() / "gray.png", FIXTURE(kGray8));
  // The corner (2, 1) has the value 10*2 + 100*1 = 120.
  r = crop((frames() / "gray.png").string(), 2, 1, 2, 2, "d3");
  out = decode_png(read_file(r.path));
  EXPECT_EQ(out.colour, PngColour::Gray);
  EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{120, 130, 220, 230}));
  // The gamma goes along with the pixels; without it the gray values would be shown differently
  // from the frame.
  EXPECT_EQ(out.gamma, 45455);
}

// Rows combine several faults, and the text shows which check ran first: a zero size wins over a
// bad id, and a bad id over a missing frame. Quoted texts escape the backslash, the NUL and the
// line break, so the message stays readable on one line. Column 40 and row 30 are the first
// outside a 40x30 frame.
TEST_F(Crop, RefusalsComeInOrderAndTouchNoFile) {
  struct Case {
    std::string src;
    std::uint32_t x, y, w, h;
    std::string id;
    std::string error;
  } cases[] = {
      // The size check comes first, then the id, and only then is the frame looked at.
      {"/nowhere/missing.png", 0, 0, 0, 5, "a/b", "empty region"},
      {"/nowhere/missing.png", 0, 0, 5, 0, "", "empty region"},
      {"/nowhere/missing.png", 0, 0, 5, 5, "a/b", R"(invalid drawing id for a backdrop file name: "a/b")"},
      {frame_path(), 0, 0, 5, 5, "a\\b", R"(invalid drawing id for a backdrop file name: "a\\b")"},
      {frame_path(), 0, 0, 5, 5, "", R"(invalid drawing id for a backdrop file name: "")"},
      {frame_path(), 0, 0, 5, 5, "C:x", R"(invalid drawing id for a backdrop file name: "C:x")"},
      {frame_path(), 0, 0, 5, 5, std::string("n\0l\n", 4), R"(invalid drawing id for a backdrop file name: "n\0l\n")"},
      // Cut at the NUL, this names the frame in the capture folder; whole, it names a file elsewhere.
      {frame_path() + std::string("\0/../../../../outside.png", 25), 0, 0, 5, 5, "d1",
       "save_capture_region refuses a path with a NUL character: \"" + frame_path() + "\\0/../../../../outside.png\""},
      // A region that clips to nothing is refused before the drawings folder is made.
      {frame_path(), 40, 0, 5, 5, "d1", "save: the region lies outside the 40x30 frame"},
      {frame_path(), 0, 30, 5, 5, "d1", "save: the region lies outside the 40x30 frame"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crop_error(c.src, c.x, c.y, c.w, c.h, c.id), c.error);
  }
  // Checked once after all rows, as a single folder made by any of them would still be there.
  EXPECT_FALSE(fs::exists(drawings()));
}

TEST_F(Crop, FramesAreReadOnlyFromTheCaptureFolder) {
  const fs::path outside = home_.root() / "outside.png";
  // The outside file is a valid frame, so only its place can be the reason for the refusal.
  write(outside, encode_png_rgba(frame_, kFramePng));
  // A link inside the folder counts as the file it points to.
  fs::create_symlink(outside, frames() / "link.png");
  for (const std::string& src : {outside.string(), (frames() / ".." / ".." / ".." / "outside.png").string(),
                                 (frames() / "link.png").string(), frames().string(), std::string("relative.png")}) {
    // The path is repeated as the caller gave it, not in its resolved form.
    EXPECT_EQ(crop_error(src, 0, 0, 5, 5), "refusing to read a frame from outside the capture folder: " + src);
  }
  EXPECT_FALSE(fs::exists(drawings()));

  // "~" is the home folder; the frame still has to be in the capture folder.
  const std::string tilde = "~/" + fs::relative(frames() / "frame.png", home_.root()).string();
  EXPECT_EQ(crop(tilde, 1, 1, 2, 2).width, 2u);
}

TEST_F(Crop, UnreadableFramesAnswerOpen) {
  write(frames() / "broken.png", "\x89PNG\r\n\x1a\n but nothing else");
  // The content is a good PNG, which shows that the extension alone decides this refusal.
  write(frames() / "frame.bmp", encode_png_rgba(frame_, kFramePng));
  EXPECT_EQ(crop_error((frames() / "gone.png").string(), 0, 0, 5, 5), "open: No such file or directory");
  EXPECT_EQ(crop_error((frames() / "frame.bmp").string(), 0, 0, 5, 5),
            "open: the file extension names no supported image format (only PNG is read)");
  // Only the start is compared because the rest of the text describes what the decoder found
  // wrong.
  EXPECT_EQ(crop_error((frames() / "broken.png").string(), 0, 0, 5, 5).rfind("open: ", 0), 0u);
  EXPECT_FALSE(fs::exists(drawings()));
}

TEST_F(Crop, DotIdsNameFilesAndAFileInTheWayAnswersMkdir) {
  // The id is only the stem: ".." plus ".png" is an ordinary file name inside the drawings folder,
  // not a step upwards.
  EXPECT_EQ(crop(frame_path(), 0, 0, 2, 2, "..").path, (drawings() / "...png").string());
  // The folder made by the first crop has to go so that a plain file can take its name.
  fs::remove_all(drawings());
  write(drawings(), "a file where the folder belongs");
  EXPECT_EQ(crop_error(frame_path(), 0, 0, 2, 2).rfind("mkdir: ", 0), 0u);
}

}  // namespace
}  // namespace kelpa
