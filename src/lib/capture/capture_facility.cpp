#include "capture/capture_layer.h"
#include "capture/portal_screenshot.h"
#include "capture/x11_capture.h"
#include "desktop/desktop_env.h"
#include "framework/core/app.h"

namespace kelpa {

std::shared_ptr<CaptureFacility> desktop_capture_facility() {
  static const std::shared_ptr<CaptureFacility> facility = [] {
    auto f = std::make_shared<CaptureFacility>();
    f->layer = make_x11_capture_layer();
    // A Wayland compositor does not let a program read the screen, and a sandbox may not reach the
    // X server's pixels: there the portal asks the desktop for the picture.
    if (is_flatpak() || get_session_type() == "wayland") {
      PortalOptions options;
      options.app_id = env_text("FLATPAK_ID").value_or("");
      f->portal = make_desktop_portal(options);
    }
    return f;
  }();
  return facility;
}

std::shared_ptr<CaptureFacility> capture_facility(fw::Application& app) {
  if (auto registered = app.states().try_get<CaptureFacility>()) return registered;
  return desktop_capture_facility();
}

}  // namespace kelpa
