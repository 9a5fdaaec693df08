#pragma once
// The desktop portal's Screenshot interface over the session bus (org.freedesktop.portal.Desktop):
// the way to capture the screen in a Wayland session or from a Flatpak sandbox. The compositor
// takes the picture after its own permission check; the portal answers with a file, which is read
// and then removed.
#include <chrono>
#include <memory>
#include <string>

#include "capture/capture_layer.h"

namespace kelpa {

struct PortalOptions {
  // How long the user may take to answer the system's question.
  std::chrono::milliseconds answer_timeout{std::chrono::minutes(2)};
  // The key of this program in the permission store: the Flatpak id, or "" outside a sandbox.
  std::string app_id;
};

std::shared_ptr<ScreenshotPortal> make_desktop_portal(PortalOptions options);

}  // namespace kelpa
