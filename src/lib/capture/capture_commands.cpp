#include "commands/registration.h"
#include "desktop/desktop_env.h"
#include "framework/core/app.h"

namespace kelpa {

using fw::Call;
using fw::Json;

// Monitor capture, backdrop crop, export folders, and folders and links handed to the desktop.
void register_capture_commands(fw::CommandTable& t) {
  t.async("capture_monitor", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_uint("monitorId");
    a.optional_text("outputDir");
    not_available(c);
  });
  t.sync("enumerate_monitors", [](Call& c) -> Json { not_available(c); });
  t.sync("export_dialog_default_path", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_text("outputDir");
    a.optional_text("lastDir");
    a.text("fileName");
    not_available(c);
  });
  t.sync("export_dir_matches", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_text("outputDir");
    a.text("dir");
    not_available(c);
  });
  t.sync("is_flatpak", [](Call&) -> Json { return is_flatpak(); });
  t.sync("open_external", [](Call& c) -> Json {
    c.args().text("url");
    not_available(c);
  });
  t.sync("open_folder", [](Call& c) -> Json {
    c.args().text("path");
    not_available(c);
  });
  t.async("request_screenshot_permission", [](Call& c) -> Json { not_available(c); });
  t.sync("save_capture_region", [](Call& c) -> Json {
    auto a = c.args();
    a.text("srcPath");
    a.u32("x");
    a.u32("y");
    a.u32("width");
    a.u32("height");
    a.text("drawingId");
    not_available(c);
  });
  t.sync("save_drawing_export", [](Call& c) -> Json {
    auto a = c.args();
    a.text("srcPath");
    a.optional_text("outputDir");
    a.text("fileName");
    a.boolean("overwrite");
    not_available(c);
  });
  t.sync("screenshot_export_exists", [](Call& c) -> Json {
    auto a = c.args();
    a.optional_text("outputDir");
    a.text("fileName");
    not_available(c);
  });
}

}  // namespace kelpa
