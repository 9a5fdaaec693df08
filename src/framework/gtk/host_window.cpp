#include "host_window.h"

#include <cmath>
#include <cstdio>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "bridge_scripts.h"
#include "callback_guard.h"
#include "desktop_platform.h"
#include "framework/core/app_origin.h"
#include "framework/core/error.h"
#include "framework/core/log.h"
#include "framework/core/window_events.h"
#include "glib_owned.h"
#include "clipboard_access.h"
#include "history_buttons.h"
#include "navigation.h"

namespace kelpa::fw::gtk {
namespace {

int pixels(double value) {
  if (!std::isfinite(value) || value < 1) return 1;
  return value > 32767 ? 32767 : static_cast<int>(std::lround(value));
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

GdkRGBA to_gdk(const Rgba& c) { return GdkRGBA{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0}; }

GdkWindowEdge to_edge(ResizeDirection direction) {
  switch (direction) {
    case ResizeDirection::East:
      return GDK_WINDOW_EDGE_EAST;
    case ResizeDirection::North:
      return GDK_WINDOW_EDGE_NORTH;
    case ResizeDirection::NorthEast:
      return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeDirection::NorthWest:
      return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeDirection::South:
      return GDK_WINDOW_EDGE_SOUTH;
    case ResizeDirection::SouthEast:
      return GDK_WINDOW_EDGE_SOUTH_EAST;
    case ResizeDirection::SouthWest:
      return GDK_WINDOW_EDGE_SOUTH_WEST;
    case ResizeDirection::West:
      return GDK_WINDOW_EDGE_WEST;
  }
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

// English words for a question whose page gave none.
std::string or_default(const std::string& given, const char* fallback) { return given.empty() ? fallback : given; }

}  // namespace

// A close request handed to a page, with what the platform holds for it: the time limit and the
// question put to the user while the page does not answer (see CloseHandOff).
struct PendingClose {
  std::weak_ptr<int> alive;
  HostWindow* window = nullptr;
  guint timer = 0;
  GtkWidget* dialog = nullptr;  // while the user is asked; cleared when it goes
  std::unique_ptr<CloseHandOff> hand_off;

  void stop_timer() {
    if (timer) g_source_remove(timer);
    timer = 0;
  }
  void drop_dialog() {
    if (dialog) gtk_widget_destroy(dialog);
    dialog = nullptr;
  }
  ~PendingClose() {
    stop_timer();
    drop_dialog();
  }
};

namespace {

// The question over a page that holds unsaved work and does not take its close request: a dialog
// of the window, with the focus on waiting.
void ask_about_unsaved_work(const std::shared_ptr<PendingClose>& pending, GtkWindow* parent,
                            const UnsavedWorkQuestion& question) {
  enum { kWait = 1, kCloseAnyway = 2 };
  const std::string title = glib::valid_utf8(or_default(question.title, "The window is not responding"));
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_NONE, "%s", title.c_str());
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog), "%s",
      glib::valid_utf8(or_default(question.message,
                                  "Its page is busy and did not answer the close. It holds unsaved work: closing "
                                  "the window now loses it."))
          .c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), glib::valid_utf8(or_default(question.close_anyway, "Close anyway")).c_str(),
                        kCloseAnyway);
  gtk_dialog_add_button(GTK_DIALOG(dialog), glib::valid_utf8(or_default(question.wait, "Wait")).c_str(), kWait);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), kWait);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  pending->dialog = dialog;
  g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&pending->dialog));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
        std::shared_ptr<PendingClose> state = *static_cast<std::shared_ptr<PendingClose>*>(data);
        // Its own close button or Escape waits, as the default does.
        const bool close_anyway = response == kCloseAnyway;
        gtk_widget_destroy(GTK_WIDGET(self));
        guarded("close request", [&] { state->hand_off->answered(close_anyway); });
      }),
      new std::shared_ptr<PendingClose>(pending),
      [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<PendingClose>*>(data); },
      static_cast<GConnectFlags>(0));
  gtk_widget_show_all(dialog);
  gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), kWait));
  gtk_window_present(GTK_WINDOW(dialog));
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
  gtk_window_set_title(window, glib::valid_utf8(config.title).c_str());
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
  // The window manager covers the monitor the window was placed on; without one the position and
  // size above already do.
  if (config.fullscreen) gtk_window_fullscreen(window);
  focus_on_first_show_ = config.focus && !config.visible;
  holding_keys_ = config.hold_keys;

  always_on_top_ = config.always_on_top;
  transparent_ = config.transparent;
  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(window_);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(window_, visual);
    gtk_widget_set_app_paintable(window_, TRUE);
  }

  // Construct properties: this view's own bridge, and either the shared context and the automation
  // flag (the first window; only a view built controlled can be driven by WebDriver) or a view of
  // another window of ours, whose web process, context (the same shared one) and automation flag
  // this one takes. WebKit refuses a context or a flag beside a related view with a GLib critical.
  if (WebKitWebView* related = platform_.process_sharing_view()) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager",
                                         bridge_.content_manager(), nullptr));
  } else {
    view_ = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", platform_.web_context(), "user-content-manager", bridge_.content_manager(),
        "is-controlled-by-automation", platform_.automation() ? TRUE : FALSE, nullptr));
  }
  apply_web_settings(view_);
  install_navigation_policy(view_);
  install_clipboard_access(view_);
  install_history_buttons(view_);
  if (config.transparent) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  if (config.background) {
    background_ = to_gdk(*config.background);
    gtk_widget_set_app_paintable(window_, TRUE);
    webkit_web_view_set_background_color(view_, &*background_);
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
  g_signal_connect(window_, "map-event", G_CALLBACK(&HostWindow::on_map), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(&HostWindow::on_key), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(&HostWindow::on_key), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&HostWindow::on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&HostWindow::on_window_state), this);
  g_signal_connect(window_, "draw", G_CALLBACK(&HostWindow::on_draw), this);
  g_signal_connect(view_, "close", G_CALLBACK(&HostWindow::on_web_view_close), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&HostWindow::on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&HostWindow::on_web_process_terminated), this);
}

HostWindow::~HostWindow() {
  bridge_.detach();
  for (GdkEvent* key : held_keys_) gdk_event_free(key);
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

// A window shown again opens where it was hidden: without a position of its own the window
// manager would place it anew.
void HostWindow::show() {
  if (!gtk_widget_get_visible(window_) && hidden_at_) {
    gtk_window_move(GTK_WINDOW(window_), hidden_at_->x, hidden_at_->y);
  }
  hidden_at_.reset();
  // A window built hidden to be shown once its page is ready (the capture overlay) wants the keys
  // from then on; the page itself may not be allowed to ask for the focus. The web view is made
  // the window's focus widget before the window maps, so the keys that reach the window reach
  // the page; the activation is asked for once the window is on the screen ("map-event"): asked
  // for while the window manager has not taken the window yet, it may be dropped.
  if (focus_on_first_show_) {
    focus_on_first_show_ = false;
    activate_on_map_ = true;
    gtk_widget_grab_focus(GTK_WIDGET(view_));
  }
  gtk_widget_show(window_);
}

void HostWindow::hide() {
  if (gtk_widget_get_visible(window_)) hidden_at_ = outer_position();
  gtk_widget_hide(window_);
}
void HostWindow::minimize() { gtk_window_iconify(GTK_WINDOW(window_)); }
void HostWindow::unminimize() { gtk_window_deiconify(GTK_WINDOW(window_)); }
void HostWindow::maximize() { gtk_window_maximize(GTK_WINDOW(window_)); }
void HostWindow::unmaximize() { gtk_window_unmaximize(GTK_WINDOW(window_)); }
bool HostWindow::is_visible() const { return gtk_widget_get_visible(window_); }
bool HostWindow::has_focus() const { return gtk_window_has_toplevel_focus(GTK_WINDOW(window_)); }
bool HostWindow::is_maximized() const { return gtk_window_is_maximized(GTK_WINDOW(window_)); }
bool HostWindow::is_focused() const { return gtk_window_is_active(GTK_WINDOW(window_)); }
bool HostWindow::is_decorated() const { return gtk_window_get_decorated(GTK_WINDOW(window_)); }
bool HostWindow::is_resizable() const { return gtk_window_get_resizable(GTK_WINDOW(window_)); }
bool HostWindow::is_closable() const { return gtk_window_get_deletable(GTK_WINDOW(window_)); }
bool HostWindow::is_enabled() const { return gtk_widget_is_sensitive(window_); }

std::string HostWindow::title() const {
  const char* title = gtk_window_get_title(GTK_WINDOW(window_));
  return title ? title : "";
}

std::string HostWindow::theme() const {
  gboolean prefer_dark = FALSE;
  glib::Text name;
  g_object_get(gtk_widget_get_settings(window_), "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               static_cast<gchar**>(glib::out(name)), nullptr);
  const std::string theme = name ? name.get() : "";
  const bool dark_theme = theme.size() >= 5 && g_ascii_strcasecmp(theme.c_str() + theme.size() - 5, "-dark") == 0;
  return prefer_dark || dark_theme ? "dark" : "light";
}

Point HostWindow::outer_position() const {
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
  return {x, y};
}

Point HostWindow::inner_position() const {
  GdkWindow* native = gtk_widget_get_window(window_);
  if (!native) return outer_position();
  int x = 0, y = 0;
  gdk_window_get_origin(native, &x, &y);
  return {x, y};
}

Size HostWindow::inner_size() const {
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  return {width, height};
}

Size HostWindow::outer_size() const {
  GdkWindow* native = gtk_widget_get_window(window_);
  if (!native) return inner_size();
  GdkRectangle frame{};
  gdk_window_get_frame_extents(native, &frame);
  return {frame.width, frame.height};
}

double HostWindow::scale_factor() const { return gtk_widget_get_scale_factor(window_); }

void HostWindow::set_position(Point position) {
  if (hidden_at_) hidden_at_ = position;
  gtk_window_move(GTK_WINDOW(window_), position.x, position.y);
}

void HostWindow::set_size(Size size) {
  gtk_window_resize(GTK_WINDOW(window_), pixels(size.width), pixels(size.height));
}

void HostWindow::set_decorations(bool decorated) { gtk_window_set_decorated(GTK_WINDOW(window_), decorated); }

void HostWindow::set_always_on_top(bool on_top) {
  always_on_top_ = on_top;
  gtk_window_set_keep_above(GTK_WINDOW(window_), on_top);
}

std::optional<Point> HostWindow::held_pointer() const {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return std::nullopt;
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(window_));
  int x = 0, y = 0;
  GdkModifierType mask{};
  gdk_window_get_device_position(root, pointer, &x, &y, &mask);
  if (!(mask & GDK_BUTTON1_MASK)) return std::nullopt;
  return Point{x, y};
}

void HostWindow::start_dragging() {
  if (auto p = held_pointer()) gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, p->x, p->y, GDK_CURRENT_TIME);
}

void HostWindow::start_resize_dragging(ResizeDirection direction) {
  if (auto p = held_pointer()) {
    gtk_window_begin_resize_drag(GTK_WINDOW(window_), to_edge(direction), 1, p->x, p->y, GDK_CURRENT_TIME);
  }
}

void HostWindow::set_background_color(const Rgba& color) {
  background_ = to_gdk(color);
  gtk_widget_set_app_paintable(window_, TRUE);
  gtk_widget_queue_draw(window_);
}

void HostWindow::set_web_view_background_color(const Rgba& color) {
  const GdkRGBA rgba = to_gdk(color);
  webkit_web_view_set_background_color(view_, &rgba);
}

void HostWindow::request_close() {
  Application* app = platform_.app();
  if (!app) {
    destroy();
    return;
  }
  const std::string label = label_;
  const std::weak_ptr<int> alive = alive_;
  const CloseDecision decision =
      guarded_or(CloseDecision::Destroy, "close request", [&] { return settle_close_request(*app, label); });
  if (alive.expired()) return;  // a handler closed it already
  switch (decision) {
    case CloseDecision::Keep:
      return;
    case CloseDecision::AskPage:
      hand_close_to_page();
      return;
    case CloseDecision::Destroy:
      destroy();
      return;
  }
}

void HostWindow::hand_close_to_page() {
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || !is_app_uri(uri)) {
    destroy();
    return;
  }
  Application* app = platform_.app();
  if (!app) {
    destroy();
    return;
  }
  // The user is being asked about the page that did not take the last request: this one shows
  // that question again rather than a second.
  if (auto pending = pending_close_.lock(); pending && pending->dialog && !pending->hand_off->settled()) {
    gtk_window_present(GTK_WINDOW(pending->dialog));
    return;
  }
  auto pending = std::make_shared<PendingClose>();
  pending->alive = alive_;
  pending->window = this;
  const std::weak_ptr<PendingClose> weak = pending;
  GtkWindow* parent = GTK_WINDOW(window_);
  pending->hand_off = std::make_unique<CloseHandOff>(*app, label_,
                                                     CloseHandOff::Steps{
                                                         [weak] {
                                                           auto p = weak.lock();
                                                           if (!p) return;
                                                           p->stop_timer();
                                                           p->drop_dialog();
                                                           if (!p->alive.expired()) p->window->destroy();
                                                         },
                                                         [weak, parent](const UnsavedWorkQuestion& question) {
                                                           auto p = weak.lock();
                                                           if (p && !p->alive.expired())
                                                             ask_about_unsaved_work(p, parent, question);
                                                         },
                                                         [weak] {
                                                           if (auto p = weak.lock()) p->drop_dialog();
                                                         },
                                                     });
  pending_close_ = pending;
  // The script answers true once the event is in the page; a page whose bridge is gone answers
  // false, and one that hangs answers never.
  const std::string source = std::string("(() => { if (typeof ") + kDeliverFunction +
                             " !== 'function') return false; " + deliver_call(close_request_message()) +
                             " return true; })()";
  pending->timer = g_timeout_add_full(
      G_PRIORITY_DEFAULT, kCloseRequestDeliveryMs,
      [](gpointer data) -> gboolean {
        auto& state = *static_cast<std::shared_ptr<PendingClose>*>(data);
        state->timer = 0;  // this source ends here
        guarded("close request", [&] { state->hand_off->timed_out(); });
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<PendingClose>(pending),
      [](gpointer data) { delete static_cast<std::shared_ptr<PendingClose>*>(data); });
  webkit_web_view_evaluate_javascript(
      view_, source.c_str(), static_cast<gssize>(source.size()), kBridgeWorld, nullptr, nullptr,
      [](GObject* object, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<PendingClose>> holder(static_cast<std::shared_ptr<PendingClose>*>(data));
        PendingClose& state = **holder;
        glib::Error error;
        glib::Object<JSCValue> value(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, glib::out(error)));
        const bool taken = value && jsc_value_is_boolean(value.get()) && jsc_value_to_boolean(value.get());
        guarded("close request", [&] {
          state.stop_timer();
          if (taken) {
            state.hand_off->taken();
          } else {
            state.hand_off->refused();
          }
        });
      },
      new std::shared_ptr<PendingClose>(pending));
}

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

void HostWindow::release_keys() {
  if (!holding_keys_) return;
  holding_keys_ = false;
  // Handed on at once, on the main thread: a key that comes after this reaches the window's
  // handler only once these have gone to the web view, so the order holds.
  std::vector<GdkEvent*> keys = std::move(held_keys_);
  held_keys_.clear();
  for (GdkEvent* key : keys) {
    gtk_window_propagate_key_event(GTK_WINDOW(window_), &key->key);
    gdk_event_free(key);
  }
}

// Before the page listens, the web view would drop a key: the window keeps it instead, and hands
// it to the web view once the page listens.
gboolean HostWindow::on_key(GtkWidget*, GdkEvent* event, gpointer self) {
  auto* window = static_cast<HostWindow*>(self);
  if (!window->holding_keys_) return FALSE;
  window->held_keys_.push_back(gdk_event_copy(event));
  return TRUE;
}

void HostWindow::emit(WindowEventKind kind) {
  Application* app = platform_.app();
  if (!app) return;
  // A copy: the application may close this window while it handles the event.
  const std::string label = label_;
  guarded("window event", [&] { report_window_event(*app, label, kind); });
}

gboolean HostWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  // The close button: the request decides whether and when the window goes.
  static_cast<HostWindow*>(self)->request_close();
  return TRUE;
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

gboolean HostWindow::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<HostWindow*>(self);
  if (window->activate_on_map_) {
    window->activate_on_map_ = false;
    window->set_focus();
  }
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
  auto* window = static_cast<HostWindow*>(self);
  const GdkWindowState state = event->new_window_state;
  window->minimized_ = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  window->fullscreen_ = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (event->changed_mask & GDK_WINDOW_STATE_ABOVE) window->always_on_top_ = (state & GDK_WINDOW_STATE_ABOVE) != 0;
  return FALSE;
}

gboolean HostWindow::on_draw(GtkWidget*, cairo_t* cr, gpointer self) {
  auto* window = static_cast<HostWindow*>(self);
  if (!window->background_ && !window->transparent_) return FALSE;
  // A transparent window is cleared, so the page's own background shows; a painted one gets its
  // colour. The web view draws on top either way.
  cairo_save(cr);
  if (window->background_) {
    const GdkRGBA& c = *window->background_;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
  } else {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;
}

void HostWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Once when the load starts, so that what the old page runs in the host stops at once; and again
  // when the new document is committed: until then the old page still runs (its "pagehide"
  // handlers among others) and can take what the first release freed, which nobody would end.
  // The new page's first request comes after the commit.
  if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_COMMITTED) {
    static_cast<HostWindow*>(self)->emit(WindowEventKind::PageGone);
  }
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
  log_line("kelpa", "the page process of window " + window->label_ + " " +
                        (reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "ran out of memory") +
                        (again ? "" : "; reloading the page"));
  if (again) return FALSE;
  window->last_crash_reload_ = now;
  webkit_web_view_reload(view);
  return TRUE;
}

}  // namespace kelpa::fw::gtk
