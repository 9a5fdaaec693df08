#pragma once
// One application window: a GtkWindow holding a WebKitWebView on one of the application's pages.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge.h"
#include "framework/core/app.h"
#include "framework/core/platform.h"

namespace kelpa::fw::gtk {

class DesktopPlatform;

// A close request handed to the page, while it is not settled (host_window.cpp).
struct PendingClose;

class HostWindow final : public Window {
 public:
  // Builds the window and starts loading its page; throws CommandError for a page that is not
  // one of the application's.
  HostWindow(DesktopPlatform& platform, const WindowConfig& config);
  ~HostWindow() override;
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  const std::string& label() const override { return label_; }
  void show() override;
  void hide() override;
  void minimize() override;
  void unminimize() override;
  void maximize() override;
  void unmaximize() override;
  void set_focus() override;
  void release_keys() override;

  bool is_visible() const override;
  bool is_minimized() const override { return minimized_; }
  bool is_maximized() const override;
  bool is_fullscreen() const override { return fullscreen_; }
  bool is_focused() const override;
  bool is_decorated() const override;
  bool is_resizable() const override;
  bool is_closable() const override;
  bool is_enabled() const override;
  bool is_always_on_top() const override { return always_on_top_; }
  std::string title() const override;
  std::string theme() const override;

  Point outer_position() const override;
  Point inner_position() const override;
  Size inner_size() const override;
  Size outer_size() const override;
  double scale_factor() const override;
  void set_position(Point position) override;
  void set_size(Size size) override;

  void set_decorations(bool decorated) override;
  void set_always_on_top(bool on_top) override;
  void start_dragging() override;
  void start_resize_dragging(ResizeDirection direction) override;

  void set_background_color(const Rgba& color) override;
  void set_web_view_background_color(const Rgba& color) override;

  void request_close() override;
  // Destroys the native window; its "destroy" handler then removes this object.
  void destroy() override;

  GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }
  WebKitWebView* web_view() const { return view_; }
  bool has_focus() const;
  void deliver(const std::string& message) { bridge_.deliver(message); }

 private:
  void build(const WindowConfig& config);
  void connect_signals();
  // The page listens for close requests: hand it one, and destroy the window when the page does
  // not take it in time.
  void hand_close_to_page();
  // The pointer's desktop position when the left button is held on it.
  std::optional<Point> held_pointer() const;

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_key(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
  static gboolean on_draw(GtkWidget*, cairo_t*, gpointer self);
  static void on_web_view_close(WebKitWebView*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

  void emit(WindowEventKind kind);

  DesktopPlatform& platform_;
  std::string label_;
  Bridge bridge_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool transparent_ = false;
  std::optional<GdkRGBA> background_;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool always_on_top_ = false;
  bool destroyed_ = false;
  bool focus_on_first_show_ = false;
  // Shown for the first time: ask for the keys once the window is on the screen.
  bool activate_on_map_ = false;
  // Built with `hold_keys` and its page not listening yet: the key presses and releases that
  // reached the window meanwhile, in order (owned copies).
  bool holding_keys_ = false;
  std::vector<GdkEvent*> held_keys_;
  gint64 last_crash_reload_ = 0;          // monotonic microseconds
  std::optional<GdkRectangle> geometry_;  // last configure: position and size
  std::optional<Point> hidden_at_;        // where the window was when it was hidden
  // The close request handed to the page last, while it may still be unsettled.
  std::weak_ptr<PendingClose> pending_close_;
  // Expires with this object, for callbacks that may outlive it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Letters, digits and '-', '_', ':', '/'; not empty.
bool valid_window_label(const std::string& label);

}  // namespace kelpa::fw::gtk
