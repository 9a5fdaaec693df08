#pragma once
// Showing a window after its first paint, and painting its background: the commands
// reveal_window, skip_window_reveal and set_window_background and what they share.
#include <optional>
#include <string>

#include "framework/core/args.h"
#include "framework/core/json.h"

namespace kelpa::fw {
class Application;
class Window;
struct Call;
}  // namespace kelpa::fw

namespace kelpa {

// Add or remove a label in WindowRevealState, when it is registered.
void mark_window_revealed(fw::Application& app, const std::string& label);
void forget_revealed_window(fw::Application& app, const std::string& label);

// Paints the window and its web view with the colour, fully opaque, inside a Flatpak sandbox only
// and never the capture overlay. Failures are written to standard error.
void paint_window_background(fw::Window& window, const std::optional<fw::Rgb>& colour);

fw::Json reveal_window(fw::Call& call);
fw::Json skip_window_reveal(fw::Call& call);
fw::Json set_window_background(fw::Call& call);

}  // namespace kelpa
