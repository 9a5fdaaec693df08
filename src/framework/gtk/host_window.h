#pragma once
// One application window: a GtkWindow holding a WebKitWebView on one of the application's pages.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "bridge.h"
#include "framework/core/app.h"
#include "framework/core/platform.h"

namespace kelpa::fw::gtk {

class DesktopPlatform;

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
  void unminimize() override;
  void set_focus() override;
  bool is_visible() const override;
  bool is_minimized() const override { return minimized_; }

  GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }
  WebKitWebView* web_view() const { return view_; }
  bool has_focus() const;
  void deliver(const std::string& message) { bridge_.deliver(message); }
  // Destroys the native window; its "destroy" handler then removes this object.
  void destroy();

 private:
  void build(const WindowConfig& config);
  void connect_signals();

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
  static gboolean on_draw_transparent(GtkWidget*, cairo_t*, gpointer);
  static void on_web_view_close(WebKitWebView*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

  void emit(WindowEventKind kind, bool* prevent_close = nullptr);

  DesktopPlatform& platform_;
  std::string label_;
  Bridge bridge_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool minimized_ = false;
  bool destroyed_ = false;
  gint64 last_crash_reload_ = 0;  // monotonic microseconds
  std::optional<GdkRectangle> geometry_;  // last configure: position and size
};

// Letters, digits and '-', '_', ':', '/'; not empty.
bool valid_window_label(const std::string& label);

}  // namespace kelpa::fw::gtk
