#include "windows/main_window.h"

#include "framework/core/app.h"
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

}  // namespace

void show_main_window(fw::Application& app, bool focus) {
  fw::Window* w = app.platform().window(kMainWindowLabel);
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
