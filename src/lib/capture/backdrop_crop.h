#pragma once
// The crop of a region of a captured frame into a drawing's backdrop file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "capture/monitor_capture.h"
#include "framework/core/result.h"

namespace kelpa {

// Whether a drawing id can name a backdrop file; the error text when it cannot.
fw::Result<void> check_backdrop_id(const std::string& drawing_id);

// Reads the frame at `src_path` (which must lie in <data_dir>/capture-tmp), crops the region
// (clipped to the frame) and writes it as <data_dir>/drawings/<drawing_id>.png. Failures are
// logged with "[save_capture_region]" where the commands' contract says so and thrown as
// CommandError.
CaptureResult save_capture_region(const std::filesystem::path& data_dir, const std::string& src_path, std::uint32_t x,
                                  std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                  const std::string& drawing_id);

}  // namespace kelpa
