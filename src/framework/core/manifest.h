#pragma once
// The application's compiled-in configuration: identity, the windows created at start, the
// permission grants of the framework's services and the folders the file service may touch.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acl.h"

namespace kelpa::fw {

struct Rgba {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
  bool operator==(const Rgba&) const = default;
};

struct WindowConfig {
  std::string label;
  std::string url = "index.html";  // a page of the application, relative to its origin
  std::string title;
  double width = 800, height = 600;
  std::optional<double> min_width, min_height;
  std::optional<double> max_width, max_height;
  std::optional<double> x, y;
  bool decorations = true;
  bool transparent = false;
  bool visible = true;
  bool resizable = true;
  bool maximized = false;
  // Covers its monitor without a frame. With a window manager the window asks it for the full
  // screen; without one, `x`, `y`, `width` and `height` (set to the monitor's) place it.
  bool fullscreen = false;
  bool center = false;
  // Takes the keyboard focus when it is mapped; one created hidden takes it when it is first shown.
  bool focus = true;
  // Keeps the keys that reach the window before its page is listening for them, and hands them to
  // the page in the order they came once it says so (`Window::release_keys`).
  bool hold_keys = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool shadow = true;
  // Painted behind the page, and the web view's own background, from the first frame on (so a
  // window shown before its page has drawn is not white).
  std::optional<Rgba> background;
  bool create = true;  // created when the application starts (declared windows only)
};

struct Identity {
  std::string identifier;  // reverse-DNS, also the name of the per-user data folder
  std::string product_name;
  std::string version;
  std::string description;
  std::string program_name;
};

struct Manifest {
  Identity identity;
  std::vector<WindowConfig> windows;
  std::vector<Grant> grants;
  // Folder patterns with the placeholders $APPLOCALDATA and $PICTURE; each grants itself and
  // everything beneath it.
  std::vector<std::string> file_scopes;
  // Served with every page (as a response header). Empty: none.
  std::string content_security_policy;
  // The application icon as PNG bytes, used for windows and the tray. Empty: no icon.
  std::string window_icon_png;
};

}  // namespace kelpa::fw
