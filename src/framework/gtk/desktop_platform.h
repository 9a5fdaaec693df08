#pragma once
// The platform object behind create_platform(): owns the shared web context, the windows and the
// desktop facilities, and runs the GTK main loop. Internal to the GTK backend.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/core/app.h"
#include "framework/core/platform.h"
#include "glib_owned.h"
#include "gtk_platform.h"

namespace kelpa::fw::gtk {

class HostWindow;
class Automation;

class DesktopPlatform final : public Platform {
 public:
  explicit DesktopPlatform(const Options& options);
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  void attach(Application& app) override;
  int run(std::function<void()> started) override;
  void quit(int status) override;
  void post(std::function<void()> task) override;
  Poster poster() override;
  std::thread::id main_thread_id() const override { return main_thread_; }

  void create_window(const WindowConfig& config) override;
  Window* window(std::string_view label) override;
  std::vector<std::string> window_labels() const override;
  void deliver(std::string_view label, const std::string& message) override;
  std::optional<IconImage> window_icon() override;
  std::vector<Monitor> monitors() const override;
  std::optional<Point> cursor_position() const override;

  Tray* tray() override { return tray_.get(); }
  Clipboard* clipboard() override { return clipboard_.get(); }
  Dialogs* dialogs() override { return dialogs_.get(); }
  Opener* opener() override { return opener_.get(); }

  // For the parts of the backend.
  Application* app() const { return app_; }  // null before attach and while shutting down
  WebKitWebContext* web_context() const { return context_.get(); }
  bool automation() const { return options_.automation; }
  HostWindow* find(std::string_view label) const;
  // The window showing `view`, or null.
  HostWindow* find_by_view(const WebKitWebView* view) const;
  // The web view whose web process a new window's view joins, or null when no window is open.
  WebKitWebView* process_sharing_view() const;
  // The window of ours that has the keyboard focus, else the most recently focused visible one.
  GtkWindow* active_window() const;
  void note_focused(HostWindow* window);
  // Called from a window's "destroy" handler: forgets the window (deleting it), tells the
  // application, and ends the loop when it was the last one.
  void window_destroyed(HostWindow* window);
  // Creates the window now, bypassing the automation hold-back of "main".
  HostWindow& open_window(const WindowConfig& config);
  GdkPixbuf* icon_pixbuf();  // decoded once from the manifest; null without a usable icon

 private:
  Options options_;
  Application* app_ = nullptr;
  std::thread::id main_thread_;
  std::shared_ptr<std::atomic<bool>> alive_;
  glib::Object<WebKitWebContext> context_;
  std::unique_ptr<Automation> automation_;
  std::vector<std::unique_ptr<HostWindow>> windows_;  // in creation order
  HostWindow* last_focused_ = nullptr;
  bool running_ = false;
  bool quit_requested_ = false;
  int exit_status_ = 0;
  bool icon_decoded_ = false;
  glib::Object<GdkPixbuf> icon_;
  std::vector<guint> signal_sources_;

  std::unique_ptr<Tray> tray_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<Opener> opener_;
};

}  // namespace kelpa::fw::gtk
