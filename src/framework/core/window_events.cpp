/*
 * Carries window events from the platform to the program, the observers and the page, and settles
 * close requests. Ordinary events go through report_window_event. A close request goes through
 * settle_close_request; when that answers AskPage, a CloseHandOff follows the request until the
 * page takes it or the window goes. Windows are looked up by label when needed rather than kept,
 * since one may be gone by then.
 */
#include "window_events.h"

#include <cmath>

#include "log.h"

namespace kelpa::fw {
namespace {

// Rounds to the nearest pixel: 101 at scale 1.25 is 126.25 and gives 126.
int device(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

void tell_observers(Application& app, const std::string& label, const WindowEvent& event) {
  // Observers get null for a destroyed window and have to work from the label.
  Window* window = event.kind == WindowEventKind::Destroyed ? nullptr : app.platform().window(label);
  for (const auto& observer : app.platform().window_observers()) observer->on_event(app, label, window, event);
}

// The page-side form of an event, for the window's own page.
void tell_page(Application& app, const std::string& label, WindowEventKind kind) {
  EventHub& events = app.events();
  // Handled before the lookup below, which would find no window and drop the event.
  if (kind == WindowEventKind::Destroyed) {
    events.emit(kWindowDestroyedEvent, Json{{"label", label}});
    return;
  }
  Window* window = app.platform().window(label);
  // The program's handlers and the observers ran first and may have closed the window.
  if (!window) return;
  switch (kind) {
    case WindowEventKind::Focused:
      events.emit_to(label, kWindowFocusEvent, nullptr);
      break;
    case WindowEventKind::Unfocused:
      events.emit_to(label, kWindowBlurEvent, nullptr);
      break;
    case WindowEventKind::Moved: {
      const Point p = window->outer_position();
      const double s = window->scale_factor();
      events.emit_to(label, kWindowMovedEvent, Json{{"x", device(p.x, s)}, {"y", device(p.y, s)}});
      break;
    }
    case WindowEventKind::Resized: {
      const Size z = window->inner_size();
      const double s = window->scale_factor();
      events.emit_to(label, kWindowResizedEvent, Json{{"width", device(z.width, s)}, {"height", device(z.height, s)}});
      break;
    }
    default:
      break;
  }
}

}  // namespace

void report_window_event(Application& app, const std::string& label, WindowEventKind kind) {
  // The null pointer stands where a close request passes its keep flag, so handlers cannot hold
  // back an event reported here.
  const WindowEvent event{kind, nullptr};
  // What the old document held went with it.
  if (kind == WindowEventKind::PageGone) {
    if (Window* window = app.platform().window(label)) window->set_unsaved_work(std::nullopt);
  }
  app.on_window_event(label, event);
  tell_observers(app, label, event);
  tell_page(app, label, kind);
}

CloseDecision settle_close_request(Application& app, const std::string& label) {
  // Handlers and observers share this flag through the event. It is read after both have run, so
  // keeping the window outranks a page that listens.
  bool keep = false;
  const WindowEvent event{WindowEventKind::CloseRequested, &keep};
  app.on_window_event(label, event);
  tell_observers(app, label, event);
  if (keep) return CloseDecision::Keep;
  if (app.events().listening(label, kWindowCloseRequestedEvent)) return CloseDecision::AskPage;
  return CloseDecision::Destroy;
}

std::string close_request_message() { return EventHub::message(kWindowCloseRequestedEvent, nullptr); }

CloseHandOff::CloseHandOff(Application& app, std::string label, Steps steps)
    : app_(app), label_(std::move(label)), steps_(std::move(steps)) {}

// This may still come after timed_out(), while the question is open or after the user chose to
// wait. The flags change before the withdraw step runs, so an answer arriving from within it is
// ignored.
void CloseHandOff::taken() {
  if (settled_) return;
  settled_ = true;
  if (asking_) {
    asking_ = false;
    if (steps_.withdraw) steps_.withdraw();
  }
}

void CloseHandOff::refused() {
  if (settled_) return;
  log_line("kelpa", "the page of window " + label_ + " could not take its close request; closing the window");
  destroy();
}

// A window already gone just settles the request. Unsaved work, given an ask step, opens the
// question and leaves the request unsettled; otherwise the window is destroyed. A second call does
// nothing.
void CloseHandOff::timed_out() {
  if (settled_ || timed_out_) return;
  timed_out_ = true;
  Window* window = app_.platform().window(label_);
  if (!window) {
    settled_ = true;
    return;
  }
  if (window->unsaved_work() && steps_.ask) {
    log_line("kelpa", "the page of window " + label_ + " did not take its close request in time and holds unsaved " +
                          "work; asking the user");
    // Set before the call, so that an ask step that answers at once finds the question open.
    asking_ = true;
    steps_.ask(*window->unsaved_work());
    return;
  }
  log_line("kelpa", "the page of window " + label_ + " did not take its close request in time; closing the window");
  destroy();
}

// Choosing to wait leaves the request unsettled, so taken() and refused() still work, while
// timed_out_ stays set and no second question comes from this hand-off.
void CloseHandOff::answered(bool close_anyway) {
  if (settled_ || !asking_) return;
  asking_ = false;
  if (close_anyway) {
    log_line("kelpa", "window " + label_ + " closed over its unsaved work at the user's word");
    destroy();
  }
}

void CloseHandOff::destroy() {
  // Settled first, so a call coming back from the destroy step finds nothing left to do. The
  // window is looked up again because an answer may arrive after it has gone.
  settled_ = true;
  if (app_.platform().window(label_) && steps_.destroy) steps_.destroy();
}

// Observers change the same config in turn, so a later one sees what an earlier one set.
void configure_window(Application& app, WindowConfig& config) {
  for (const auto& observer : app.platform().window_observers()) observer->configure(app, config);
}

}  // namespace kelpa::fw
