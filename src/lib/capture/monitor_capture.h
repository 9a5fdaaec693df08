#pragma once
// The monitor list, the capture of one monitor (or of the desktop through the portal) into a PNG
// frame file, and the screenshot-permission question.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "capture/capture_layer.h"
#include "framework/core/json.h"

namespace kelpa {

struct CaptureResult {
  std::string path;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Not part of the answer: the captured monitor's top-left corner on the desktop (device
  // pixels), where the overlay showing the frame goes; nothing for a picture of the whole desktop.
  std::optional<std::pair<std::int32_t, std::int32_t>> monitor_origin;
};
fw::Json to_json(const CaptureResult& result);

// The `MonitorRecord`s of the facility's list; throws CommandError with the facility's text.
fw::Json enumerate_monitors(CaptureLayer& layer);

// "YYYY-MM-DD_HH-MM-SS.png" of a local time.
std::string frame_file_name(const std::tm& local);

// Checks the folder (no NUL, absolute after "~" expansion), then picks, captures and writes the
// frame; failures are logged with "[capture_monitor]" and thrown as CommandError. Runs on a
// worker thread.
CaptureResult capture_monitor(CaptureFacility& facility, std::optional<std::uint64_t> monitor_id,
                              const std::optional<std::string>& output_dir);

// "granted", "declined" or "noDialog"; throws CommandError when the portal cannot be asked.
std::string request_screenshot_permission(CaptureFacility& facility);

}  // namespace kelpa
