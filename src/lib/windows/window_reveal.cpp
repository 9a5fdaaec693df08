/*
 * Records which windows have been revealed and paints their backgrounds. Each command takes its
 * window's label from the call itself. The labels sit in the shared WindowRevealState, touched
 * only under its mutex: the commands require that state, while the mark and forget helpers quietly
 * do nothing without it. Both painting commands go through one helper, which logs failures instead
 * of throwing them.
 */
#include "windows/window_reveal.h"

#include <cstdio>

#include "app/states.h"
#include "desktop/desktop_env.h"
#include "framework/core/app.h"
#include "framework/core/log.h"
#include "framework/services/window_service.h"

namespace kelpa {
namespace {

constexpr const char* kCaptureLabel = "capture";

fw::Window& calling_window(fw::Call& call, const std::string& label) {
  fw::Window* window = call.app.platform().window(label);
  if (!window) throw fw::CommandError(fw::window_not_found_text(label));
  return *window;
}

void report_paint_failure(const char* what, const std::string& label, const char* error) {
  fw::log_line("kelpa", std::string("failed to paint ") + what + " " + label + " background: " + error);
}

}  // namespace

void mark_window_revealed(fw::Application& app, const std::string& label) {
  if (auto state = app.states().try_get<WindowRevealState>()) {
    std::lock_guard lock(state->mutex);
    state->revealed.insert(label);
  }
}

// Runs when a window is destroyed, so a later window with the same label does not count as already
// revealed.
void forget_revealed_window(fw::Application& app, const std::string& label) {
  if (auto state = app.states().try_get<WindowRevealState>()) {
    std::lock_guard lock(state->mutex);
    state->revealed.erase(label);
  }
}

void paint_window_background(fw::Window& window, const std::optional<fw::Rgb>& colour) {
  if (!colour) return;
  // Outside the sandbox the pages paint themselves on a transparent window.
  if (!is_flatpak()) return;
  const std::string& label = window.label();
  if (label == kCaptureLabel) return;
  const fw::Rgba rgba{colour->red, colour->green, colour->blue, 255};
  // Two separate attempts: if the window refuses the colour, the web view is still tried, and
  // reveal_window still gets to show the window.
  try {
    window.set_background_color(rgba);
  } catch (const std::exception& e) {
    report_paint_failure("window", label, e.what());
  }
  try {
    window.set_web_view_background_color(rgba);
  } catch (const std::exception& e) {
    report_paint_failure("webview", label, e.what());
  }
}

fw::Json reveal_window(fw::Call& call) {
  const std::string label = call.window();
  auto state = call.app.states().require<WindowRevealState>(call.command(), "state");
  const std::optional<fw::Rgb> background = call.args().optional_colour("background");
  // Looked up before the label is recorded, so a missing window leaves the set unchanged.
  fw::Window& window = calling_window(call, label);
  {
    // Held for the insert only; painting and showing run without the lock.
    std::lock_guard lock(state->mutex);
    state->revealed.insert(label);
  }
  paint_window_background(window, background);
  window.show();  // its failure is the answer
  return nullptr;
}

fw::Json skip_window_reveal(fw::Call& call) {
  const std::string label = call.window();
  auto state = call.app.states().require<WindowRevealState>(call.command(), "state");
  // No window lookup here: the label is recorded even if its window is gone.
  std::lock_guard lock(state->mutex);
  state->revealed.insert(label);
  return nullptr;
}

fw::Json set_window_background(fw::Call& call) {
  const std::string label = call.window();
  const std::optional<fw::Rgb> background = call.args().optional_colour("background");
  paint_window_background(calling_window(call, label), background);
  return nullptr;
}

}  // namespace kelpa
