#pragma once
// A Platform for unit tests: no display, no toolkit. Tasks posted from any thread wait in a queue
// until the test runs them on the main thread (the thread that built the fake), or run at once
// when posted on the main thread with `run_posted_inline` set. Deliveries, windows and the calls
// to the clipboard, the dialogs and the opener are recorded for the test to inspect.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/app.h"
#include "framework/core/error.h"
#include "framework/core/platform.h"
#include "framework/core/window_events.h"

namespace kelpa::fwtest {

// How long a test waits for a condition before it takes the wait for a hang.
inline constexpr std::chrono::milliseconds kHangGuard = std::chrono::minutes(2);

using namespace kelpa::fw;

class FakePlatform;

// A window that keeps what it is told. Its geometry and states change at once; events are not
// reported by themselves: a test fires them with FakePlatform::fire().
class FakeWindow : public Window {
 public:
  FakeWindow(FakePlatform& platform, WindowConfig config)
      : platform_(platform),
        config_(std::move(config)),
        visible_(config_.visible),
        maximized_(config_.maximized),
        decorated_(config_.decorations),
        always_on_top_(config_.always_on_top),
        position_{static_cast<int>(config_.x.value_or(0)), static_cast<int>(config_.y.value_or(0))},
        size_{static_cast<int>(config_.width), static_cast<int>(config_.height)} {}
  const std::string& label() const override { return config_.label; }
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  void minimize() override { minimized_ = true; }
  void unminimize() override { minimized_ = false; }
  void maximize() override { maximized_ = true; }
  void unmaximize() override { maximized_ = false; }
  void set_focus() override { ++focus_requests; }

  bool is_visible() const override { return visible_; }
  bool is_minimized() const override { return minimized_; }
  bool is_maximized() const override { return maximized_; }
  bool is_fullscreen() const override { return false; }
  bool is_focused() const override { return focused; }
  bool is_decorated() const override { return decorated_; }
  bool is_resizable() const override { return config_.resizable; }
  bool is_closable() const override { return true; }
  bool is_enabled() const override { return true; }
  bool is_always_on_top() const override { return always_on_top_; }
  std::string title() const override { return config_.title; }
  std::string theme() const override { return "light"; }

  Point outer_position() const override { return position_; }
  Point inner_position() const override { return position_; }
  Size inner_size() const override { return size_; }
  Size outer_size() const override { return size_; }
  double scale_factor() const override { return scale; }
  void set_position(Point p) override { position_ = p; }
  void set_size(Size s) override { size_ = s; }

  void set_decorations(bool decorated) override { decorated_ = decorated; }
  void set_always_on_top(bool on_top) override { always_on_top_ = on_top; }
  void start_dragging() override { drags.push_back("move"); }
  void start_resize_dragging(ResizeDirection direction) override {
    drags.push_back("resize " + std::to_string(static_cast<int>(direction)));
  }

  void set_background_color(const Rgba& color) override {
    if (paint_fails_with) throw CommandError(*paint_fails_with);
    background = color;
  }
  void set_web_view_background_color(const Rgba& color) override {
    if (paint_fails_with) throw CommandError(*paint_fails_with);
    web_view_background = color;
  }

  // Settled as the desktop platform settles it; a page that takes close requests gets the event
  // as a delivery at once. For one that does not (it is busy or hangs) the hand-off waits: the
  // test lets the time limit pass, the page take the request late, or the user answer
  // (FakePlatform::close_time_passes, page_takes_close, answer_close_question).
  void request_close() override;
  void destroy() override;

  const WindowConfig& config() const { return config_; }

  int focus_requests = 0;
  bool focused = false;
  double scale = 1;
  bool page_takes_close_requests = true;
  std::optional<std::string> paint_fails_with;
  std::optional<Rgba> background, web_view_background;
  std::vector<std::string> drags;

 private:
  FakePlatform& platform_;
  WindowConfig config_;
  bool visible_ = true;
  bool minimized_ = false;
  bool maximized_ = false;
  bool decorated_ = true;
  bool always_on_top_ = false;
  Point position_;
  Size size_;
};

class FakeClipboard : public Clipboard {
 public:
  void write_image(const std::string& encoded_image) override {
    if (fail_with) throw CommandError(*fail_with);
    images.push_back(encoded_image);
  }
  std::vector<std::string> images;
  std::optional<std::string> fail_with;
};

// Keeps every dialog open until the test answers it.
class FakeDialogs : public Dialogs {
 public:
  struct OpenCall {
    DialogOptions options;
    std::function<void(Picked)> done;
  };
  struct SaveCall {
    DialogOptions options;
    std::function<void(std::optional<std::string>)> done;
  };
  void open(const DialogOptions& options, std::function<void(Picked)> done) override {
    opens.push_back({options, std::move(done)});
  }
  void save(const DialogOptions& options, std::function<void(std::optional<std::string>)> done) override {
    saves.push_back({options, std::move(done)});
  }
  std::vector<OpenCall> opens;
  std::vector<SaveCall> saves;
};

class FakeOpener : public Opener {
 public:
  void open_url(const std::string& url) override { urls.push_back(url); }
  void open_path(const std::string& path) override { paths.push_back(path); }
  std::vector<std::string> urls, paths;
};

class FakePlatform : public Platform {
 public:
  struct Delivery {
    std::string label;
    std::string message;
  };

  FakePlatform() : main_thread_(std::this_thread::get_id()), queue_(std::make_shared<Queue>()) {}
  // Dialogs still open hold requests whose answers come back through this platform: close them
  // while it is whole.
  ~FakePlatform() override {
    dialog_backend.opens.clear();
    dialog_backend.saves.clear();
    std::lock_guard lock(queue_->mutex);
    queue_->alive = false;
  }

  void attach(Application& app) override { app_ = &app; }
  int run(std::function<void()> started) override {
    started();
    run_pending();
    return quit_status.value_or(0);
  }
  void quit(int status) override { quit_status = status; }

  void post(std::function<void()> task) override {
    if (run_posted_inline && on_main_thread()) {
      task();
      return;
    }
    queue_->push(std::move(task));
  }
  Poster poster() override {
    return [queue = queue_](std::function<void()> task) { queue->push(std::move(task)); };
  }
  std::thread::id main_thread_id() const override { return main_thread_; }

  // Runs the queued tasks (and those they post) on the calling thread; answers how many ran.
  int run_pending() {
    int ran = 0;
    while (auto task = queue_->pop()) {
      (*task)();
      ++ran;
    }
    return ran;
  }

  // Runs posted tasks until `done` holds or `timeout` passes; answers `done()`.
  // Runs posted tasks until `done`. The limit only guards against a hang: a busy machine may take
  // long, and a test waits on its condition, not on a time.
  bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = kHangGuard) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (run_pending() > 0) continue;
      if (std::chrono::steady_clock::now() >= deadline) return done();
      queue_->wait(std::chrono::milliseconds(20));
    }
    return true;
  }

  void create_window(const WindowConfig& requested) override {
    if (windows_.count(requested.label)) {
      throw CommandError("a window with label `" + requested.label + "` already exists");
    }
    WindowConfig config = requested;
    if (app_) configure_window(*app_, config);
    created.push_back(config);
    labels_.push_back(config.label);
    windows_.emplace(config.label, std::make_unique<FakeWindow>(*this, config));
  }
  // The hand-off of the window's last close request: its time limit passes, its page takes it, its
  // page could not take it, the user answers the question. Nothing when there is none.
  void close_time_passes(const std::string& label) {
    with_hand_off(label, [](CloseHandOff& h) { h.timed_out(); });
  }
  void page_takes_close(const std::string& label) {
    with_hand_off(label, [&](CloseHandOff& h) {
      if (!h.settled()) deliveries.push_back({label, close_request_message()});
      h.taken();
    });
  }
  void page_refuses_close(const std::string& label) {
    with_hand_off(label, [](CloseHandOff& h) { h.refused(); });
  }
  void answer_close_question(const std::string& label, bool close_anyway) {
    with_hand_off(label, [&](CloseHandOff& h) { h.answered(close_anyway); });
  }
  FakeWindow* fake_window(std::string_view label) { return static_cast<FakeWindow*>(window(label)); }
  // Reports an event of a window as the desktop platform does (Destroyed: use destroy()).
  void fire(const std::string& label, WindowEventKind kind) {
    if (app_) report_window_event(*app_, label, kind);
  }
  // Removes the window, then reports it gone.
  void remove_window(const std::string& label) {
    auto it = windows_.find(label);
    if (it == windows_.end()) return;
    std::unique_ptr<FakeWindow> gone = std::move(it->second);
    windows_.erase(it);
    labels_.erase(std::remove(labels_.begin(), labels_.end(), label), labels_.end());
    destroyed.push_back(label);
    if (app_) report_window_event(*app_, label, WindowEventKind::Destroyed);
  }
  Window* window(std::string_view label) override {
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second.get();
  }
  std::vector<std::string> window_labels() const override { return labels_; }
  void deliver(std::string_view label, const std::string& message) override {
    deliveries.push_back({std::string(label), message});
  }

  std::optional<IconImage> window_icon() override { return std::nullopt; }
  std::vector<Monitor> monitors() const override { return monitor_list; }
  std::optional<Point> cursor_position() const override { return cursor; }

  Tray* tray() override { return nullptr; }
  Clipboard* clipboard() override { return has_clipboard ? &clipboard_backend : nullptr; }
  Dialogs* dialogs() override { return has_dialogs ? &dialog_backend : nullptr; }
  Opener* opener() override { return has_opener ? &opener_backend : nullptr; }

  Application* app() const { return app_; }

  bool run_posted_inline = false;
  bool has_clipboard = true, has_dialogs = true, has_opener = true;
  std::optional<int> quit_status;
  std::vector<WindowConfig> created;
  std::vector<std::string> destroyed;
  std::vector<Monitor> monitor_list{Monitor{"Test monitor", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}, 1, true}};
  std::optional<Point> cursor = Point{10, 20};
  std::vector<Delivery> deliveries;
  // Close requests handed to pages and not settled yet, by window.
  std::map<std::string, std::shared_ptr<CloseHandOff>> close_hand_offs;
  // The questions put to the user over pages that hold unsaved work, and those withdrawn.
  std::vector<std::pair<std::string, UnsavedWorkQuestion>> close_questions;
  std::vector<std::string> withdrawn_close_questions;
  FakeClipboard clipboard_backend;
  FakeDialogs dialog_backend;
  FakeOpener opener_backend;

 private:
  void with_hand_off(const std::string& label, const std::function<void(CloseHandOff&)>& step) {
    auto it = close_hand_offs.find(label);
    if (it == close_hand_offs.end()) return;
    std::shared_ptr<CloseHandOff> hand_off = it->second;  // a step may end the window
    step(*hand_off);
    if (hand_off->settled()) {
      auto now = close_hand_offs.find(label);
      if (now != close_hand_offs.end() && now->second == hand_off) close_hand_offs.erase(now);
    }
  }

  // Shared with posters, which may outlive the platform: tasks that come after it are dropped.
  struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> tasks;
    bool alive = true;

    void push(std::function<void()> task) {
      // Signalled under the lock: a test may destroy the platform as soon as the task is seen.
      std::lock_guard lock(mutex);
      if (!alive) return;
      tasks.push_back(std::move(task));
      posted.notify_all();
    }
    std::optional<std::function<void()>> pop() {
      std::lock_guard lock(mutex);
      if (tasks.empty()) return std::nullopt;
      auto task = std::move(tasks.front());
      tasks.pop_front();
      return task;
    }
    void wait(std::chrono::milliseconds limit) {
      std::unique_lock lock(mutex);
      posted.wait_for(lock, limit, [this] { return !tasks.empty(); });
    }
  };

  std::thread::id main_thread_;
  Application* app_ = nullptr;
  std::shared_ptr<Queue> queue_;
  std::map<std::string, std::unique_ptr<FakeWindow>> windows_;
  std::vector<std::string> labels_;  // in creation order
};

inline void FakeWindow::request_close() {
  Application* app = platform_.app();
  if (!app) {
    destroy();
    return;
  }
  const std::string label = config_.label;
  switch (settle_close_request(*app, label)) {
    case CloseDecision::Keep:
      return;
    case CloseDecision::AskPage: {
      FakePlatform& platform = platform_;
      // The user is being asked about this window already: that question stays the one.
      if (auto it = platform.close_hand_offs.find(label);
          it != platform.close_hand_offs.end() && it->second->asking()) {
        return;
      }
      platform.close_hand_offs[label] = std::make_shared<CloseHandOff>(
          *app, label,
          CloseHandOff::Steps{
              [&platform, label] { platform.remove_window(label); },
              [&platform, label](const UnsavedWorkQuestion& q) { platform.close_questions.emplace_back(label, q); },
              [&platform, label] { platform.withdrawn_close_questions.push_back(label); },
          });
      if (page_takes_close_requests) platform.page_takes_close(label);
      return;
    }
    case CloseDecision::Destroy:
      destroy();
      return;
  }
}

inline void FakeWindow::destroy() { platform_.remove_window(config_.label); }

}  // namespace kelpa::fwtest
