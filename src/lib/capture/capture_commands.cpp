#include "capture/backdrop_crop.h"
#include "capture/capture_layer.h"
#include "capture/capture_window.h"
#include "capture/export_folders.h"
#include "capture/monitor_capture.h"
#include "commands/registration.h"
#include "data/data_dir.h"
#include "desktop/desktop_env.h"
#include "framework/core/app.h"

namespace kelpa {

using fw::Call;
using fw::Json;

namespace {

// An unexpected failure inside a capture worker (out of memory, say) still answers one line.
template <class F>
Json guarded_task(F&& body) {
  try {
    return body();
  } catch (const fw::CommandError&) {
    throw;
  } catch (const std::exception& e) {
    throw fw::CommandError(std::string("capture task panicked: ") + e.what());
  }
}

}  // namespace

// Monitor capture, backdrop crop and export folders.
void register_capture_commands(fw::CommandTable& t) {
  // Runs on the worker pool: the capture and the PNG encoding never hold up the main loop.
  t.async("capture_monitor", [](Call& c) -> Json {
    auto a = c.args();
    auto monitor_id = a.optional_uint("monitorId");
    auto output_dir = a.optional_text("outputDir");
    auto facility = capture_facility(c.app);
    return guarded_task([&] {
      CaptureResult result = capture_monitor(*facility, monitor_id, output_dir);
      if (auto captured = c.app.states().try_get<CapturedMonitor>()) {
        std::optional<fw::Point> origin;
        if (result.monitor_origin) origin = fw::Point{result.monitor_origin->first, result.monitor_origin->second};
        captured->record(origin);
      }
      return to_json(result);
    });
  });
  t.sync("enumerate_monitors", [](Call& c) -> Json { return enumerate_monitors(*capture_facility(c.app)->layer); });
  t.sync("export_dialog_default_path", [](Call& c) -> Json {
    auto a = c.args();
    auto output_dir = a.optional_text("outputDir");
    auto last_dir = a.optional_text("lastDir");
    auto file_name = a.text("fileName");
    return export_dialog_default_path(output_dir, last_dir, file_name);
  });
  t.sync("export_dir_matches", [](Call& c) -> Json {
    auto a = c.args();
    auto output_dir = a.optional_text("outputDir");
    auto dir = a.text("dir");
    return export_dir_matches(output_dir, dir);
  });
  t.sync("is_flatpak", [](Call&) -> Json { return is_flatpak(); });
  t.async("request_screenshot_permission", [](Call& c) -> Json {
    auto facility = capture_facility(c.app);
    return guarded_task([&] { return Json(request_screenshot_permission(*facility)); });
  });
  // Decoding a full-screen frame and encoding the crop take long enough to stall the windows, so
  // this runs on the worker pool too.
  t.async("save_capture_region", [](Call& c) -> Json {
    auto a = c.args();
    auto src_path = a.text("srcPath");
    auto x = a.u32("x");
    auto y = a.u32("y");
    auto width = a.u32("width");
    auto height = a.u32("height");
    auto drawing_id = a.text("drawingId");
    return guarded_task(
        [&] { return to_json(save_capture_region(app_data_dir(), src_path, x, y, width, height, drawing_id)); });
  });
  // Copying an export and flushing it to the disk can take long (a large picture, a slow or
  // network folder), so it runs on the worker pool rather than stall the windows.
  t.async("save_drawing_export", [](Call& c) -> Json {
    auto a = c.args();
    auto src_path = a.text("srcPath");
    auto output_dir = a.optional_text("outputDir");
    auto file_name = a.text("fileName");
    auto overwrite = a.boolean("overwrite");
    auto written = save_drawing_export(app_data_dir() / "drawings", src_path, output_dir, file_name, overwrite);
    return written ? Json(*written) : Json(nullptr);
  });
  t.sync("screenshot_export_exists", [](Call& c) -> Json {
    auto a = c.args();
    auto output_dir = a.optional_text("outputDir");
    auto file_name = a.text("fileName");
    return screenshot_export_exists(output_dir, file_name);
  });
}

}  // namespace kelpa
