#include "windows/main_window.h"

#include "framework/core/app.h"
#include "framework/core/log.h"
#include "windows/window_reveal.h"

namespace kelpa {
namespace {

template <class F>
void ignoring_errors(F&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// The main window as the manifest declares it, built anew: windows of the program may outlive it
// (a note window kept open when the main one went), and whatever remains, the user gets it back.
fw::Window* rebuild_main_window(fw::Application& app) {
  for (const auto& config : app.manifest().windows) {
    if (config.label != kMainWindowLabel) continue;
    try {
      app.platform().create_window(config);
    } catch (const std::exception& e) {
      fw::log_line("kelpa", std::string("could not build the main window again: ") + e.what());
      return nullptr;
    }
    fw::log_line("kelpa", "the main window was gone; built it again");
    return app.platform().window(kMainWindowLabel);
  }
  return nullptr;
}

}  // namespace

void show_main_window(fw::Application& app, bool focus) {
  fw::Window* w = app.platform().window(kMainWindowLabel);
  if (!w) w = rebuild_main_window(app);
  if (!w) return;
  ignoring_errors([&] { mark_window_revealed(app, kMainWindowLabel); });
  // Showing comes first: a hidden window is not restored by the window manager.
  ignoring_errors([&] { w->show(); });
  ignoring_errors([&] {
    if (w->is_minimized()) w->unminimize();
  });
  if (focus) ignoring_errors([&] { w->set_focus(); });
}

void focus_window(fw::Application& app, const std::string& label) {
  fw::Window* w = app.platform().window(label);
  if (!w) return;
  ignoring_errors([&] {
    if (w->is_minimized()) w->unminimize();
  });
  ignoring_errors([&] { w->set_focus(); });
}

bool main_window_filter(const std::string& label) { return label == kMainWindowLabel; }

}  // namespace kelpa
