/*
 * Cuts a rectangle out of a captured PNG frame and stores it as a drawing's backdrop.
 * save_capture_region() checks the numbers, the id and the path first, then decodes the frame and
 * clips the region, and creates the folder and writes the file last. A request refused before the
 * folder step therefore leaves the disk unchanged.
 */
#include "capture/backdrop_crop.h"

#include <algorithm>
#include <system_error>

#include "capture/capture_text.h"
#include "capture/export_folders.h"
#include "capture/path_args.h"
#include "capture/png_codec.h"
#include "capture/read_file.h"
#include "framework/core/atomic_file.h"
#include "data/data_dir.h"
#include "framework/core/error.h"
#include "framework/core/log.h"

namespace fs = std::filesystem;

namespace kelpa {
namespace {

// Logs the detailed line and throws the shorter text for the caller. The refusals of an empty
// region or a frame from another folder throw directly and are not logged here.
[[noreturn]] void fail(const std::string& line, const std::string& error) {
  fw::log_line("save_capture_region", line);
  throw fw::CommandError(error);
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Case is ignored, so frame.PNG passes. The lambda takes unsigned char because std::tolower is
// undefined for negative char values.
bool png_extension(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

}  // namespace

fw::Result<void> check_backdrop_id(const std::string& id) {
  // The id becomes a single file name, so separators, NUL and a drive prefix are refused: "a/b"
  // and "c:x" fail, while "a.b" and "1:x" pass.
  const bool bad = id.empty() || id.find('\0') != std::string::npos || id.find('/') != std::string::npos ||
                   id.find('\\') != std::string::npos || (id.size() >= 2 && ascii_letter(id[0]) && id[1] == ':');
  if (!bad) return {};
  return fw::Failure{"invalid drawing id for a backdrop file name: " + quote_literal(id)};
}

CaptureResult save_capture_region(const fs::path& data_dir, const std::string& src_path, std::uint32_t x,
                                  std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                  const std::string& drawing_id) {
  const fs::path drawings = data_dir / "drawings";
  if (width == 0 || height == 0) throw fw::CommandError("empty region");
  check_backdrop_id(drawing_id).value();
  refuse_nul("save_capture_region", src_path);

  // Only frames this program captured are read: the page names the file, the host decides where
  // it may come from.
  const fs::path frame = expand_tilde(src_path);
  if (!inside_folder(frame, data_dir / "capture-tmp")) {
    throw fw::CommandError("refusing to read a frame from outside the capture folder: " + src_path);
  }

  PngImage image;
  if (!png_extension(frame)) {
    const std::string error = "the file extension names no supported image format (only PNG is read)";
    fail("open " + quote_path(frame) + " failed: " + error, "open: " + error);
  }
  try {
    image = decode_png(read_file(frame));
  } catch (const std::system_error& e) {
    fail("open " + quote_path(frame) + " failed: " + e.code().message(), "open: " + e.code().message());
  } catch (const PngError& e) {
    fail("open " + quote_path(frame) + " failed: " + e.what(), std::string("open: ") + e.what());
  }

  // The origin is clamped first so that the unsigned subtractions cannot wrap. On a frame 1920
  // wide, x = 1800 and width = 300 give cx = 1800 and cw = min(300, 120) = 120; x = 2000 gives cx
  // = 1920 and cw = 0.
  const std::uint32_t cx = std::min(x, image.width), cy = std::min(y, image.height);
  const std::uint32_t cw = std::min(width, image.width - cx), ch = std::min(height, image.height - cy);
  const fs::path target = drawings / (drawing_id + ".png");
  if (cw == 0 || ch == 0) {
    // Nothing of the region lies on the frame: refused before any folder or file is touched.
    const std::string error =
        "the region lies outside the " + std::to_string(image.width) + "x" + std::to_string(image.height) + " frame";
    fail("save " + quote_path(target) + " failed: " + error, "save: " + error);
  }

  std::error_code ec;
  fs::create_directories(drawings, ec);
  if (!ec && !fs::is_directory(drawings, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) fail("mkdir " + quote_path(drawings) + " failed: " + ec.message(), "mkdir: " + ec.message());

  try {
    // Cropping and encoding finish before the write begins, so a PngError leaves an existing
    // backdrop untouched.
    fw::write_file_atomically(target, encode_png(crop_png(image, cx, cy, cw, ch), kBackdropPng));
  } catch (const PngError& e) {
    fail("save " + quote_path(target) + " failed: " + e.what(), std::string("save: ") + e.what());
  } catch (const std::system_error& e) {
    fail("save " + quote_path(target) + " failed: " + e.code().message(), "save: " + e.code().message());
  }
  // The size returned is the clipped one, which can be smaller than the one asked for.
  return {path_text(target), cw, ch, std::nullopt};
}

}  // namespace kelpa
