#include "host_window.h"

#include <cmath>
#include <cstdio>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "framework/core/app_origin.h"
#include "callback_guard.h"
#include "desktop_platform.h"
#include "framework/core/error.h"
#include "navigation.h"

namespace kelpa::fw::gtk {
namespace {

int pixels(double value) {
  if (!std::isfinite(value) || value < 1) return 1;
  return value > 32767 ? 32767 : static_cast<int>(std::lround(value));
}

std::string valid_utf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

void apply_size_limits(GtkWindow* window, const WindowConfig& config) {
  GdkGeometry hints{};
  int mask = 0;
  if (config.min_width || config.min_height) {
    hints.min_width = config.min_width ? pixels(*config.min_width) : 1;
    hints.min_height = config.min_height ? pixels(*config.min_height) : 1;
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (config.max_width || config.max_height) {
    hints.max_width = config.max_width ? pixels(*config.max_width) : G_MAXSHORT;
    hints.max_height = config.max_height ? pixels(*config.max_height) : G_MAXSHORT;
    mask |= GDK_HINT_MAX_SIZE;
  }
  if (mask) gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
}

}  // namespace

bool valid_window_label(const std::string& label) {
  if (label.empty()) return false;
  for (unsigned char c : label) {
    if (!g_ascii_isalnum(c) && c != '-' && c != '_' && c != ':' && c != '/') return false;
  }
  return true;
}

HostWindow::HostWindow(DesktopPlatform& platform, const WindowConfig& config)
    : platform_(platform), label_(config.label), bridge_(platform, config.label) {
  build(config);
}

void HostWindow::build(const WindowConfig& config) {
  const std::string uri = page_uri(config.url);  // throws before anything native exists

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, valid_utf8(config.title).c_str());
  gtk_window_set_default_size(window, pixels(config.width), pixels(config.height));
  apply_size_limits(window, config);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_resizable(window, config.resizable);
  if (config.always_on_top) gtk_window_set_keep_above(window, TRUE);
  if (config.skip_taskbar) {
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
  }
  if (!config.focus) gtk_window_set_focus_on_map(window, FALSE);
  if (config.x && config.y) {
    gtk_window_move(window, static_cast<int>(std::lround(*config.x)), static_cast<int>(std::lround(*config.y)));
  } else if (config.center) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);

  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(window_);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(window_, visual);
    gtk_widget_set_app_paintable(window_, TRUE);
    g_signal_connect(window_, "draw", G_CALLBACK(&HostWindow::on_draw_transparent), nullptr);
  }

  // Construct properties: the shared context, this view's own bridge, and the automation flag
  // (only a view built controlled can be driven by WebDriver).
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
                                       "web-context", platform_.web_context(),
                                       "user-content-manager", bridge_.content_manager(),
                                       "is-controlled-by-automation", platform_.automation() ? TRUE : FALSE,
                                       nullptr));
  apply_web_settings(view_);
  install_navigation_policy(view_);
  if (config.transparent) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));

  bridge_.attach(view_);
  connect_signals();
  webkit_web_view_load_uri(view_, uri.c_str());
  if (config.visible) gtk_widget_show(window_);
}

void HostWindow::connect_signals() {
  g_signal_connect(window_, "delete-event", G_CALLBACK(&HostWindow::on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(&HostWindow::on_destroy), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(&HostWindow::on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(&HostWindow::on_focus_out), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&HostWindow::on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&HostWindow::on_window_state), this);
  g_signal_connect(view_, "close", G_CALLBACK(&HostWindow::on_web_view_close), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&HostWindow::on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&HostWindow::on_web_process_terminated), this);
}

HostWindow::~HostWindow() {
  bridge_.detach();
  if (!window_) return;
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  if (!destroyed_) {
    destroyed_ = true;
    gtk_widget_destroy(window_);
  }
}

void HostWindow::destroy() {
  if (!destroyed_ && window_) gtk_widget_destroy(window_);
}

void HostWindow::show() { gtk_widget_show(window_); }
void HostWindow::hide() { gtk_widget_hide(window_); }
void HostWindow::unminimize() { gtk_window_deiconify(GTK_WINDOW(window_)); }
bool HostWindow::is_visible() const { return gtk_widget_get_visible(window_); }
bool HostWindow::has_focus() const { return gtk_window_has_toplevel_focus(GTK_WINDOW(window_)); }

void HostWindow::set_focus() {
  // Window managers refuse activation requests that carry no time stamp or an old one (focus
  // stealing prevention), so ask the X server for the current time.
  guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  GdkWindow* native = gtk_widget_get_window(window_);
  if (native && GDK_IS_X11_WINDOW(native)) time = gdk_x11_get_server_time(native);
#endif
  gtk_window_present_with_time(GTK_WINDOW(window_), time);
}

void HostWindow::emit(WindowEventKind kind, bool* prevent_close) {
  Application* app = platform_.app();
  if (!app) return;
  // A copy: the application may close this window while it handles the event.
  const std::string label = label_;
  WindowEvent event{kind, prevent_close};
  guarded("window event", [&] { app->on_window_event(label, event); });
}

gboolean HostWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  bool prevent = false;
  static_cast<HostWindow*>(self)->emit(WindowEventKind::CloseRequested, &prevent);
  return prevent ? TRUE : FALSE;  // FALSE lets GTK destroy the window
}

void HostWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<HostWindow*>(self);
  window->destroyed_ = true;
  guarded("window destroyed", [&] { window->platform_.window_destroyed(window); });
  // `window` is gone now.
}

gboolean HostWindow::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<HostWindow*>(self);
  window->platform_.note_focused(window);
  window->emit(WindowEventKind::Focused);
  return FALSE;
}

gboolean HostWindow::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<HostWindow*>(self)->emit(WindowEventKind::Unfocused);
  return FALSE;
}

gboolean HostWindow::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* window = static_cast<HostWindow*>(self);
  const GdkRectangle now{event->x, event->y, event->width, event->height};
  const std::optional<GdkRectangle> before = window->geometry_;
  window->geometry_ = now;
  if (!before) return FALSE;  // the first one only tells where the window started
  const bool moved = before->x != now.x || before->y != now.y;
  const bool resized = before->width != now.width || before->height != now.height;
  // Each event may close the window; nothing of it is touched after the last one.
  DesktopPlatform& platform = window->platform_;
  const std::string label = window->label_;
  if (moved) window->emit(WindowEventKind::Moved);
  if (resized && (!moved || platform.find(label) == window)) window->emit(WindowEventKind::Resized);
  return FALSE;
}

gboolean HostWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<HostWindow*>(self)->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  return FALSE;
}

gboolean HostWindow::on_draw_transparent(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_save(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;  // the web view draws on top
}

void HostWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_STARTED) static_cast<HostWindow*>(self)->emit(WindowEventKind::PageGone);
}

void HostWindow::on_web_view_close(WebKitWebView*, gpointer self) {
  // window.close() from the page or WebDriver's "close window".
  static_cast<HostWindow*>(self)->destroy();
}

gboolean HostWindow::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                               gpointer self) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return FALSE;
  auto* window = static_cast<HostWindow*>(self);
  window->emit(WindowEventKind::PageGone);
  // The page's process crashed or ran out of memory: show the page again rather than a blank
  // window (its data lives in the host). A page that keeps crashing is left alone.
  const gint64 now = g_get_monotonic_time();
  const bool again = window->last_crash_reload_ != 0 && now - window->last_crash_reload_ < 10 * G_USEC_PER_SEC;
  std::fprintf(stderr, "[kelpa] the page process of window %s %s%s\n", window->label_.c_str(),
               reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "ran out of memory",
               again ? "" : "; reloading the page");
  std::fflush(stderr);
  if (again) return FALSE;
  window->last_crash_reload_ = now;
  webkit_web_view_reload(view);
  return TRUE;
}

}  // namespace kelpa::fw::gtk
