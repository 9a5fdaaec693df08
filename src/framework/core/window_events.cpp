#include "window_events.h"

#include <cmath>

namespace kelpa::fw {
namespace {

int device(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

void tell_observers(Application& app, const std::string& label, const WindowEvent& event) {
  Window* window = event.kind == WindowEventKind::Destroyed ? nullptr : app.platform().window(label);
  for (const auto& observer : app.platform().window_observers()) observer->on_event(app, label, window, event);
}

// The page-side form of an event, for the window's own page.
void tell_page(Application& app, const std::string& label, WindowEventKind kind) {
  EventHub& events = app.events();
  if (kind == WindowEventKind::Destroyed) {
    events.emit(kWindowDestroyedEvent, Json{{"label", label}});
    return;
  }
  Window* window = app.platform().window(label);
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
  const WindowEvent event{kind, nullptr};
  app.on_window_event(label, event);
  tell_observers(app, label, event);
  tell_page(app, label, kind);
}

CloseDecision settle_close_request(Application& app, const std::string& label) {
  bool keep = false;
  const WindowEvent event{WindowEventKind::CloseRequested, &keep};
  app.on_window_event(label, event);
  tell_observers(app, label, event);
  if (keep) return CloseDecision::Keep;
  if (app.events().listening(label, kWindowCloseRequestedEvent)) return CloseDecision::AskPage;
  return CloseDecision::Destroy;
}

std::string close_request_message() { return EventHub::message(kWindowCloseRequestedEvent, nullptr); }

void configure_window(Application& app, WindowConfig& config) {
  for (const auto& observer : app.platform().window_observers()) observer->configure(app, config);
}

}  // namespace kelpa::fw
