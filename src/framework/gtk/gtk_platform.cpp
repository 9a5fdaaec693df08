#include "gtk_platform.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "automation.h"
#include "callback_guard.h"
#include "desktop_platform.h"
#include "desktop_services.h"
#include "framework/core/error.h"
#include "framework/core/window_events.h"
#include "host_window.h"
#include "icon.h"
#include "web_context.h"

namespace kelpa::fw::gtk {

std::unique_ptr<Platform> create_platform(int& argc, char**& argv, const Options& options) {
  if (!gtk_init_check(&argc, &argv)) {
    std::string display;
    if (const char* d = std::getenv("WAYLAND_DISPLAY"); d && *d) display += std::string(" WAYLAND_DISPLAY=") + d;
    if (const char* d = std::getenv("DISPLAY"); d && *d) display += std::string(" DISPLAY=") + d;
    throw std::runtime_error("cannot open a display" +
                             (display.empty() ? std::string(": neither DISPLAY nor WAYLAND_DISPLAY is set")
                                              : " (" + display.substr(1) + ")") +
                             "; a graphical desktop session is needed");
  }
  return std::make_unique<DesktopPlatform>(options);
}

DesktopPlatform::DesktopPlatform(const Options& options)
    : options_(options), main_thread_(std::this_thread::get_id()), alive_(std::make_shared<std::atomic<bool>>(true)) {
  context_ = create_web_context(options_.web_data_dir, *this);
  if (options_.automation) automation_ = std::make_unique<Automation>(*this, context_.get());
  tray_ = make_tray();
  clipboard_ = make_clipboard();
  dialogs_ = make_dialogs(*this);
  opener_ = make_opener();
  // SIGTERM (logout, `kill`), SIGINT and SIGHUP are an exit without asking: the pages save what
  // they hold, within a bound, and then the loop ends like quit(0) would, so everything the
  // program keeps is closed in order (exit_request.h). Caught from here on, not only once the loop
  // runs: a signal during the set-up waits for the loop instead of ending the process where it
  // stands (which left the single-instance socket and lock behind).
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    signal_sources_.push_back(g_unix_signal_add(
        signal,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<DesktopPlatform*>(data);
          const bool asked = self->app_ && self->running_ && guarded_or(false, "exit on a signal", [&] {
                               self->app_->exit_without_asking();
                               return true;
                             });
          if (!asked) self->quit(0);
          return G_SOURCE_CONTINUE;
        },
        this));
  }
}

DesktopPlatform::~DesktopPlatform() {
  *alive_ = false;
  app_ = nullptr;  // no more calls into the application, which is going away
  for (guint id : signal_sources_) g_source_remove(id);
  // Destroying a window removes it from windows_ (through its "destroy" handler).
  while (!windows_.empty()) {
    HostWindow* window = windows_.back().get();
    window->destroy();
    if (!windows_.empty() && windows_.back().get() == window) windows_.pop_back();
  }
  tray_.reset();
  clipboard_.reset();
  dialogs_.reset();
  opener_.reset();
  automation_.reset();
  context_.reset();
  icon_.reset();
}

void DesktopPlatform::attach(Application& app) { app_ = &app; }

int DesktopPlatform::run(std::function<void()> started) {
  if (quit_requested_) return exit_status_;
  running_ = true;
  // `started` is the first thing the loop does, before any window or driver event.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer task) -> gboolean {
        guarded("start-up", [&] { (*static_cast<std::function<void()>*>(task))(); });
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(started)),
      [](gpointer task) { delete static_cast<std::function<void()>*>(task); });
  gtk_main();
  running_ = false;
  return exit_status_;
}

void DesktopPlatform::quit(int status) {
  if (quit_requested_) return;  // the first status wins
  quit_requested_ = true;
  exit_status_ = status;
  if (gtk_main_level() > 0) gtk_main_quit();
}

namespace {

// GLib's idle queue is thread-safe and outlives the platform; `alive` drops the tasks that come
// after it.
void post_to_main_loop(const std::shared_ptr<std::atomic<bool>>& alive, std::function<void()> task) {
  struct Posted {
    std::shared_ptr<std::atomic<bool>> alive;
    std::function<void()> task;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* posted = static_cast<Posted*>(data);
        if (*posted->alive) guarded("posted task", [&] { posted->task(); });
        return G_SOURCE_REMOVE;
      },
      new Posted{alive, std::move(task)}, [](gpointer data) { delete static_cast<Posted*>(data); });
}

Rect to_rect(const GdkRectangle& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

void DesktopPlatform::post(std::function<void()> task) { post_to_main_loop(alive_, std::move(task)); }

Poster DesktopPlatform::poster() {
  return [alive = alive_](std::function<void()> task) { post_to_main_loop(alive, std::move(task)); };
}

std::vector<Monitor> DesktopPlatform::monitors() const {
  std::vector<Monitor> out;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return out;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (!monitor) continue;
    Monitor m;
    if (const char* model = gdk_monitor_get_model(monitor); model && g_utf8_validate(model, -1, nullptr)) {
      m.name = model;
    }
    GdkRectangle r{};
    gdk_monitor_get_geometry(monitor, &r);
    m.geometry = to_rect(r);
    gdk_monitor_get_workarea(monitor, &r);
    m.work_area = to_rect(r);
    m.scale_factor = gdk_monitor_get_scale_factor(monitor);
    m.primary = gdk_monitor_is_primary(monitor);
    if (m.primary) {
      out.insert(out.begin(), std::move(m));
    } else {
      out.push_back(std::move(m));
    }
  }
  return out;
}

std::optional<Point> DesktopPlatform::cursor_position() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return std::nullopt;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return Point{x, y};
}

void DesktopPlatform::create_window(const WindowConfig& config) {
  if (!valid_window_label(config.label)) {
    throw CommandError("invalid window label \"" + config.label +
                       "\": only letters, digits and '-', '_', ':', '/' are allowed");
  }
  if (find(config.label) || (automation_ && automation_->holds(config.label))) {
    throw CommandError("a window with label `" + config.label + "` already exists");
  }
  if (automation_ && automation_->hold_back(config)) return;
  open_window(config);
}

HostWindow& DesktopPlatform::open_window(const WindowConfig& requested) {
  if (find(requested.label)) throw CommandError("a window with label `" + requested.label + "` already exists");
  WindowConfig config = requested;
  if (app_) configure_window(*app_, config);  // e.g. the saved size and place
  icon_pixbuf();                              // the first window also sets the default icon
  windows_.push_back(std::make_unique<HostWindow>(*this, config));
  return *windows_.back();
}

HostWindow* DesktopPlatform::find(std::string_view label) const {
  for (const auto& w : windows_) {
    if (w->label() == label) return w.get();
  }
  return nullptr;
}

HostWindow* DesktopPlatform::find_by_view(const WebKitWebView* view) const {
  if (!view) return nullptr;
  for (const auto& w : windows_) {
    if (w->web_view() == view) return w.get();
  }
  return nullptr;
}

Window* DesktopPlatform::window(std::string_view label) { return find(label); }

// All windows show our own pages, so they render in one web process: a web process of its own
// costs each further window about 75 MiB (bench/window_memory.sh measures it). The pages keep
// their own documents, bridges and navigation policies; what they share is the process, so its
// crash reloads the page of every window (HostWindow reloads a page whose process ended).
WebKitWebView* DesktopPlatform::process_sharing_view() const {
  for (const auto& w : windows_) {
    if (WebKitWebView* view = w->web_view()) return view;
  }
  return nullptr;
}

std::vector<std::string> DesktopPlatform::window_labels() const {
  std::vector<std::string> labels;
  labels.reserve(windows_.size());
  for (const auto& w : windows_) labels.push_back(w->label());
  return labels;
}

void DesktopPlatform::deliver(std::string_view label, const std::string& message) {
  if (HostWindow* w = find(label)) w->deliver(message);
}

GtkWindow* DesktopPlatform::active_window() const {
  for (const auto& w : windows_) {
    if (w->has_focus()) return w->gtk_window();
  }
  if (last_focused_ && last_focused_->is_visible()) return last_focused_->gtk_window();
  return nullptr;
}

void DesktopPlatform::note_focused(HostWindow* window) { last_focused_ = window; }

void DesktopPlatform::window_destroyed(HostWindow* window) {
  std::unique_ptr<HostWindow> gone;
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->get() == window) {
      gone = std::move(*it);
      windows_.erase(it);
      break;
    }
  }
  if (!gone) return;
  if (last_focused_ == window) last_focused_ = nullptr;
  const std::string label = gone->label();
  gone.reset();
  if (app_) guarded("window event", [&] { report_window_event(*app_, label, WindowEventKind::Destroyed); });
  if (windows_.empty() && running_ && app_) quit(0);
}

GdkPixbuf* DesktopPlatform::icon_pixbuf() {
  if (!icon_decoded_ && app_) {
    icon_decoded_ = true;
    icon_ = decode_image(app_->manifest().window_icon_png);
    if (icon_) gtk_window_set_default_icon(icon_.get());  // every window and dialog of ours
  }
  return icon_.get();
}

std::optional<IconImage> DesktopPlatform::window_icon() {
  GdkPixbuf* icon = icon_pixbuf();
  if (!icon) return std::nullopt;
  return to_icon_image(icon);
}

}  // namespace kelpa::fw::gtk
