/*
 * Takes a picture of the screen and stores it as a PNG in a folder, and answers the related
 * questions about monitors and permission. A capture checks the folder first, gets its picture
 * from the portal or from a monitor of the layer, then creates the folder and writes the file.
 * Failures of the facility leave here as CommandError.
 */
#include "capture/monitor_capture.h"

#include <system_error>

#include "capture/capture_text.h"
#include "capture/export_folders.h"
#include "capture/path_args.h"
#include "capture/png_codec.h"
#include "framework/core/atomic_file.h"
#include "data/data_dir.h"
#include "framework/core/error.h"
#include "framework/core/log.h"

namespace fs = std::filesystem;

namespace kelpa {
namespace {

// The two texts differ: `line` goes to the log with its context, `error` is what the caller of the
// command gets.
[[noreturn]] void fail(const std::string& line, const std::string& error) {
  fw::log_line("capture_monitor", line);
  throw fw::CommandError(error);
}

// `origin` is the monitor's top-left corner, and stays empty when the monitor could not tell it.
struct MonitorPicture {
  RgbaImage image;
  std::optional<std::pair<std::int32_t, std::int32_t>> origin;
};

MonitorPicture capture_from_layer(CaptureLayer& layer, std::optional<std::uint64_t> monitor_id) {
  std::vector<std::shared_ptr<const ScreenMonitor>> monitors;
  try {
    monitors = layer.monitors();
  } catch (const CaptureFailure& e) {
    fail(std::string("listing the monitors failed: ") + e.what(), e.what());
  }
  if (monitors.empty()) fail("no monitors found", "no monitors found");

  std::shared_ptr<const ScreenMonitor> chosen;
  if (monitor_id) {
    // Ids are positions in the list, counted from 0, so with two monitors id 2 is already refused.
    if (*monitor_id >= monitors.size()) {
      const std::string text =
          "monitor " + std::to_string(*monitor_id) + " not found (have " + std::to_string(monitors.size()) + ")";
      // The same text with a capital first letter: the log gets "monitor 2 not found (have 2)",
      // the caller "Monitor 2 not found (have 2)".
      fail(text, "M" + text.substr(1));
    }
    chosen = monitors[*monitor_id];
  } else {
    // A monitor whose primary query fails counts as not primary, so one bad answer does not stop
    // the search. When none is primary, the first in the list is taken.
    for (const auto& m : monitors) {
      bool primary = false;
      try {
        primary = m->is_primary();
      } catch (const CaptureFailure&) {
      }
      if (primary) {
        chosen = m;
        break;
      }
    }
    if (!chosen) chosen = monitors.front();
  }
  MonitorPicture picture;
  try {
    picture.image = chosen->capture();
  } catch (const CaptureFailure& e) {
    fail(std::string("capturing the monitor's image failed: ") + e.what(), std::string("capture: ") + e.what());
  }
  // Only a hint for placing the overlay: a monitor that cannot say where it is still captures.
  try {
    // Both coordinates are read before emplace runs, so a failure of either leaves the origin
    // empty, never half set.
    picture.origin.emplace(chosen->x(), chosen->y());
  } catch (const CaptureFailure&) {
  }
  return picture;
}

// The portal's picture of the desktop, or nothing when the portal path is not there to take.
std::optional<RgbaImage> capture_from_portal(CaptureFacility& facility) {
  if (!facility.portal) {
    fw::log_line("capture_monitor",
                 "portal path unavailable, falling back to " + facility.direct_name + ": " + facility.no_portal_reason);
    return std::nullopt;
  }
  // Only PortalUnavailable leads to the direct path; a refusal or another failure ends the
  // capture. The base class CaptureFailure must be caught last, or it would swallow the other two.
  // The refusal text is passed on without a prefix because the page reads how it begins.
  try {
    return facility.portal->screenshot();
  } catch (const PortalUnavailable& e) {
    fw::log_line("capture_monitor",
                 "portal path unavailable, falling back to " + facility.direct_name + ": " + e.what());
    return std::nullopt;
  } catch (const PortalRefused& e) {
    fail(std::string("portal capture failed: ") + e.what(), e.what());
  } catch (const CaptureFailure& e) {
    fail(std::string("portal capture failed: ") + e.what(), std::string("capture: ") + e.what());
  }
}

}  // namespace

// The origin that capture_monitor also returns is not part of this answer.
fw::Json to_json(const CaptureResult& r) {
  return fw::Json{{"path", r.path}, {"width", r.width}, {"height", r.height}};
}

// Only the primary query may fail without harm; a failure of any other query fails the whole list.
// The id is the position in this list, and capture_monitor looks it up in a newly fetched one, so
// it fits only while the order stays the same.
fw::Json enumerate_monitors(CaptureLayer& layer) {
  try {
    fw::Json out = fw::Json::array();
    auto monitors = layer.monitors();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      const ScreenMonitor& m = *monitors[i];
      fw::Json record;
      record["id"] = static_cast<std::uint64_t>(i);
      record["name"] = m.name();
      record["width"] = m.width();
      record["height"] = m.height();
      bool primary = false;
      try {
        primary = m.is_primary();
      } catch (const CaptureFailure&) {
      }
      record["isPrimary"] = primary;
      record["x"] = m.x();
      record["y"] = m.y();
      out.push_back(std::move(record));
    }
    return out;
  } catch (const CaptureFailure& e) {
    throw fw::CommandError(e.what());
  }
}

// Fields are padded with zeros, so 9 hours, 5 minutes and 0 seconds give "09-05-00", and names
// sort by time. Hyphens stand where a time would usually have colons.
std::string frame_file_name(const std::tm& t) {
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &t);
  return std::string(buf) + ".png";
}

CaptureResult capture_monitor(CaptureFacility& facility, std::optional<std::uint64_t> monitor_id,
                              const std::optional<std::string>& output_dir) {
  // Only an absent folder means the default one; any text given is the folder. It is checked
  // before the screen is taken.
  const fs::path folder = output_dir ? expand_tilde(*output_dir) : default_screenshots_dir();
  // These checks throw on their own without going through fail, so the error is logged here and
  // passed on unchanged.
  try {
    if (output_dir) refuse_nul("capture_monitor", *output_dir);
    require_absolute_folder("capture_monitor", folder, output_dir ? *output_dir : path_text(folder));
  } catch (const fw::CommandError& e) {
    fw::log_line("capture_monitor", e.what());
    throw;
  }

  std::optional<RgbaImage> image;
  std::optional<std::pair<std::int32_t, std::int32_t>> origin;
  // The portal gives the whole desktop, so it is asked only when no particular monitor is wanted.
  // The image is still empty below if an id was given or the portal was unavailable, and the layer
  // then supplies it. For a portal picture the origin stays empty.
  if (!monitor_id) image = capture_from_portal(facility);
  if (!image) {
    MonitorPicture picture = capture_from_layer(*facility.layer, monitor_id);
    image = std::move(picture.image);
    origin = picture.origin;
  }

  std::error_code ec;
  fs::create_directories(folder, ec);
  // Something else of that name, such as a regular file, must also end as an error here, before a
  // file is created inside it.
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) fail("mkdir " + quote_path(folder) + " failed: " + ec.message(), "mkdir: " + ec.message());

  // The name carries the local time at which the frame is saved, after the picture was taken.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const fs::path file = folder / frame_file_name(local);

  // The frame is written under a temporary name and renamed into place: a capture within the
  // same second replaces the earlier frame whole, and a failure leaves no partial file.
  std::optional<fw::AtomicFile> temp;
  try {
    temp.emplace(file);
  } catch (const std::system_error& e) {
    fail("create " + quote_path(file) + " failed: " + e.code().message(), "create: " + e.code().message());
  }
  // Encoding, writing and renaming share this block, so a full disk is also reported with the
  // prefix "encode".
  try {
    temp->write(encode_png_rgba(*image, kFramePng));
    temp->commit();
  } catch (const PngError& e) {
    fail("encode " + quote_path(file) + " failed: " + e.what(), std::string("encode: ") + e.what());
  } catch (const std::system_error& e) {
    fail("encode " + quote_path(file) + " failed: " + e.code().message(), "encode: " + e.code().message());
  }
  return {path_text(file), image->width, image->height, origin};
}

std::string request_screenshot_permission(CaptureFacility& facility) {
  if (!facility.portal) return "granted";  // the X server lets this program read the screen
  try {
    // The returned words are the values the caller tells apart, so they must not change on their
    // own.
    switch (facility.portal->request_permission()) {
      case PortalPermission::Granted:
        return "granted";
      case PortalPermission::Declined:
        return "declined";
      case PortalPermission::NoDialog:
        return "noDialog";
    }
  } catch (const CaptureFailure& e) {
    throw fw::CommandError(std::string("screenshot permission: ") + e.what());
  }
  // Reached only if the portal returns a value outside the three enumerators; it is then answered
  // like a missing dialog.
  return "noDialog";
}

}  // namespace kelpa
