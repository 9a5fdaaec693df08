#pragma once
// What the framework needs of the desktop it runs on. The GTK backend implements it; unit tests
// use a fake. Every method except post(), poster(), main_thread_id() and main_thread() is called
// on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main_thread.h"
#include "manifest.h"

namespace kelpa::fw {

// Geometry in desktop (logical) pixels, the unit window configurations use; multiply by the
// window's scale factor for device pixels.
struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct Monitor {
  std::optional<std::string> name;
  Rect geometry;
  Rect work_area;  // the geometry without panels and docks
  double scale_factor = 1;
  bool primary = false;
};

// The edge or corner a resize drag pulls.
enum class ResizeDirection { East, North, NorthEast, NorthWest, South, SouthEast, SouthWest, West };

// What the user is asked when a page that holds unsaved work does not take a close request in
// time: the page gives the words in its own language; empty ones fall back to English.
struct UnsavedWorkQuestion {
  std::string title;
  std::string message;
  std::string wait;          // keeps the window and goes on waiting for the page
  std::string close_anyway;  // destroys the window and the work with it
  bool operator==(const UnsavedWorkQuestion&) const = default;
};

// One native window with its web view.
class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void minimize() = 0;
  virtual void unminimize() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  // Asks the window manager for the keyboard focus (raising the window).
  virtual void set_focus() = 0;
  // The page listens for keys now: the keys a window built with `hold_keys` kept until then reach
  // it, in order, before any later one. Nothing for other windows.
  virtual void release_keys() {}

  virtual bool is_visible() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_resizable() const = 0;
  virtual bool is_closable() const = 0;
  virtual bool is_enabled() const = 0;
  virtual bool is_always_on_top() const = 0;
  virtual std::string title() const = 0;
  // "dark" or "light": the desktop theme the window is drawn with.
  virtual std::string theme() const = 0;

  // The frame's top-left corner on the desktop and the page area's; the page area's size and the
  // frame's. Frameless windows answer the same for both.
  virtual Point outer_position() const = 0;
  virtual Point inner_position() const = 0;
  virtual Size inner_size() const = 0;
  virtual Size outer_size() const = 0;
  virtual double scale_factor() const = 0;
  // Moves the frame's corner / sizes the page area.
  virtual void set_position(Point position) = 0;
  virtual void set_size(Size size) = 0;

  virtual void set_decorations(bool decorated) = 0;
  virtual void set_always_on_top(bool on_top) = 0;
  // Hands a press of the left mouse button that is still held to the window manager, which then
  // moves or resizes the window with the pointer. Nothing happens when no button is held.
  virtual void start_dragging() = 0;
  virtual void start_resize_dragging(ResizeDirection direction) = 0;

  // Paints the native window (behind the page) and the web view's own background; throws
  // CommandError with the toolkit's text when it cannot.
  virtual void set_background_color(const Rgba& color) = 0;
  virtual void set_web_view_background_color(const Rgba& color) = 0;

  // Asks the window to close, as its close button does: the program's window-event handlers, and
  // then the page when it listens for close requests, may keep it open (see window_events.h);
  // otherwise it is destroyed.
  virtual void request_close() = 0;
  // Destroys the window without asking anyone.
  virtual void destroy() = 0;

  // The page says it holds work it could not save (with the question to put), or no longer does.
  // A close request such a page does not take in time is put to the user instead of destroying the
  // window (see CloseHandOff). A new document in the window starts without.
  const std::optional<UnsavedWorkQuestion>& unsaved_work() const { return unsaved_work_; }
  void set_unsaved_work(std::optional<UnsavedWorkQuestion> question) { unsaved_work_ = std::move(question); }

 private:
  std::optional<UnsavedWorkQuestion> unsaved_work_;
};

class Application;
struct WindowEvent;

// Framework services that follow the windows' lives (the window-state service) register one of
// these with the platform. Called on the main thread.
class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  // Before a window is built: may change its size, position and state.
  virtual void configure(Application& app, WindowConfig& config) {}
  // After the program's handlers saw an event. `window` is null for Destroyed (it is gone).
  virtual void on_event(Application& app, const std::string& label, Window* window, const WindowEvent& event) {}
};

struct IconImage {
  int width = 0, height = 0;
  std::string rgba;  // width * height * 4 bytes, rows top to bottom
};

struct TrayMenuItem {
  std::string id;  // empty for a separator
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

class Platform {
 public:
  virtual ~Platform() = default;

  // Called once by the application that owns this platform, before anything else.
  virtual void attach(Application& app) = 0;

  // Runs the main loop; `started` runs once inside it before anything else is handled. Returns the
  // exit status when the loop ends (the last window closed, or quit()).
  virtual int run(std::function<void()> started) = 0;
  virtual void quit(int status) = 0;
  // Thread-safe: runs `task` on the main thread, later.
  virtual void post(std::function<void()> task) = 0;
  virtual Poster poster() = 0;
  virtual std::thread::id main_thread_id() const = 0;
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_id(); }
  // The hop onto the main thread (inline when already there); it may outlive the platform.
  MainThread main_thread() { return MainThread(poster(), main_thread_id()); }

  // Creates a window on one of the application's pages; throws CommandError.
  virtual void create_window(const WindowConfig& config) = 0;
  virtual Window* window(std::string_view label) = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  // Hands an event message (JSON text) to the page of a window; nothing when it is gone.
  virtual void deliver(std::string_view label, const std::string& message) = 0;

  // The application's default window icon (decoded from the manifest's PNG); nothing without one.
  virtual std::optional<IconImage> window_icon() = 0;

  // The monitors of the desktop, the primary one first when there is one.
  virtual std::vector<Monitor> monitors() const = 0;
  // The mouse pointer on the desktop; nothing when there is no pointer.
  virtual std::optional<Point> cursor_position() const = 0;

  // Registers an observer for every window created from now on.
  void observe_windows(std::shared_ptr<WindowObserver> observer) { observers_.push_back(std::move(observer)); }
  const std::vector<std::shared_ptr<WindowObserver>>& window_observers() const { return observers_; }

  // Desktop facilities; null when the platform has none.
  virtual Tray* tray() = 0;
  virtual Clipboard* clipboard() = 0;
  virtual Dialogs* dialogs() = 0;
  virtual Opener* opener() = 0;

 private:
  std::vector<std::shared_ptr<WindowObserver>> observers_;
};

}  // namespace kelpa::fw
