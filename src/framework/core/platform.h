#pragma once
// What the framework needs of the desktop it runs on. The GTK backend implements it; unit tests
// use a fake. Every method except post() is called on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manifest.h"

namespace kelpa::fw {

// One native window with its web view.
class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void unminimize() = 0;
  virtual void set_focus() = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_minimized() const = 0;
};

struct IconImage {
  int width = 0, height = 0;
  std::string rgba;  // width * height * 4 bytes, rows top to bottom
};

struct TrayMenuItem {
  std::string id;     // empty for a separator
  std::string label;
  bool separator() const { return id.empty(); }
};

enum class TrayEventKind { Click, DoubleClick, Enter, Move, Leave };
enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

struct TrayEvent {
  TrayEventKind kind = TrayEventKind::Click;
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Up;
};

struct TrayIconSpec {
  std::string id;
  IconImage icon;
  std::string tooltip;
  std::vector<TrayMenuItem> menu;
  bool menu_on_left_click = true;
  std::function<void(const std::string& item_id)> on_menu;
  std::function<void(const TrayEvent&)> on_event;
};

// The notification-area icons. Failures throw CommandError with the service's text.
class Tray {
 public:
  virtual ~Tray() = default;
  virtual void create(TrayIconSpec spec) = 0;
  virtual bool exists(const std::string& id) const = 0;
  virtual void set_visible(const std::string& id, bool visible) = 0;
  virtual void set_menu(const std::string& id, std::vector<TrayMenuItem> menu) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // PNG (or any image format the toolkit decodes); throws CommandError when it cannot.
  virtual void write_image(const std::string& encoded_image) = 0;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct DialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;  // a folder, a file name, or a folder and file name
  std::vector<FileFilter> filters;
  bool directory = false;
  bool multiple = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  using Picked = std::optional<std::vector<std::string>>;  // nothing when cancelled
  // The callback runs on the main thread once the user closed the dialog.
  virtual void open(const DialogOptions& options, std::function<void(Picked)> done) = 0;
  virtual void save(const DialogOptions& options, std::function<void(std::optional<std::string>)> done) = 0;
};

class Opener {
 public:
  virtual ~Opener() = default;
  // Hand a URL or a local path to the desktop's default handler; throw CommandError on failure.
  virtual void open_url(const std::string& url) = 0;
  virtual void open_path(const std::string& path) = 0;
};

class Application;

class Platform {
 public:
  virtual ~Platform() = default;

  // Called once by the application that owns this platform, before anything else.
  virtual void attach(Application& app) = 0;

  // Runs the main loop; `started` runs once inside it before anything else is handled. Returns the
  // exit status when the loop ends (the last window closed, or quit()).
  virtual int run(std::function<void()> started) = 0;
  virtual void quit(int status) = 0;
  // Thread-safe: runs `task` on the main thread.
  virtual void post(std::function<void()> task) = 0;
  virtual bool on_main_thread() const = 0;

  // Creates a window on one of the application's pages; throws CommandError.
  virtual void create_window(const WindowConfig& config) = 0;
  virtual Window* window(std::string_view label) = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  // Hands an event message (JSON text) to the page of a window; nothing when it is gone.
  virtual void deliver(std::string_view label, const std::string& message) = 0;

  // The application's default window icon (decoded from the manifest's PNG); nothing without one.
  virtual std::optional<IconImage> window_icon() = 0;

  // Desktop facilities; null when the platform has none.
  virtual Tray* tray() = 0;
  virtual Clipboard* clipboard() = 0;
  virtual Dialogs* dialogs() = 0;
  virtual Opener* opener() = 0;
};

}  // namespace kelpa::fw
