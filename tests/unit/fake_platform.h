#pragma once
// A Platform for unit tests: no display, no toolkit. Tasks posted from any thread wait in a queue
// until the test runs them on the main thread (the thread that built the fake), or run at once
// when posted on the main thread with `run_posted_inline` set. Deliveries, windows and the calls
// to the clipboard, the dialogs and the opener are recorded for the test to inspect.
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

#include "framework/core/error.h"
#include "framework/core/platform.h"

namespace kelpa::fwtest {

using namespace kelpa::fw;

class FakeWindow : public Window {
 public:
  explicit FakeWindow(WindowConfig config) : config_(std::move(config)), visible_(config_.visible) {}
  const std::string& label() const override { return config_.label; }
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  void unminimize() override { minimized_ = false; }
  void set_focus() override { ++focus_requests; }
  bool is_visible() const override { return visible_; }
  bool is_minimized() const override { return minimized_; }
  const WindowConfig& config() const { return config_; }

  int focus_requests = 0;

 private:
  WindowConfig config_;
  bool visible_ = true;
  bool minimized_ = false;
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

  FakePlatform() : main_thread_(std::this_thread::get_id()) {}
  // Dialogs still open hold requests whose answers come back through this platform: close them
  // while it is whole.
  ~FakePlatform() override {
    dialog_backend.opens.clear();
    dialog_backend.saves.clear();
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
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    posted_.notify_all();
  }
  bool on_main_thread() const override { return std::this_thread::get_id() == main_thread_; }

  // Runs the queued tasks (and those they post) on the calling thread; answers how many ran.
  int run_pending() {
    int ran = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return ran;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
      ++ran;
    }
  }

  // Runs posted tasks until `done` holds or `timeout` passes; answers `done()`.
  bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (run_pending() > 0) continue;
      std::unique_lock lock(mutex_);
      if (std::chrono::steady_clock::now() >= deadline) return done();
      posted_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !queue_.empty(); });
    }
    return true;
  }

  void create_window(const WindowConfig& config) override {
    if (windows_.count(config.label)) {
      throw CommandError("a window with label `" + config.label + "` already exists");
    }
    created.push_back(config);
    windows_.emplace(config.label, std::make_unique<FakeWindow>(config));
  }
  Window* window(std::string_view label) override {
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second.get();
  }
  std::vector<std::string> window_labels() const override {
    std::vector<std::string> out;
    for (const auto& [label, w] : windows_) out.push_back(label);
    return out;
  }
  void deliver(std::string_view label, const std::string& message) override {
    deliveries.push_back({std::string(label), message});
  }

  std::optional<IconImage> window_icon() override { return std::nullopt; }

  Tray* tray() override { return nullptr; }
  Clipboard* clipboard() override { return has_clipboard ? &clipboard_backend : nullptr; }
  Dialogs* dialogs() override { return has_dialogs ? &dialog_backend : nullptr; }
  Opener* opener() override { return has_opener ? &opener_backend : nullptr; }

  Application* app() const { return app_; }

  bool run_posted_inline = false;
  bool has_clipboard = true, has_dialogs = true, has_opener = true;
  std::optional<int> quit_status;
  std::vector<WindowConfig> created;
  std::vector<Delivery> deliveries;
  FakeClipboard clipboard_backend;
  FakeDialogs dialog_backend;
  FakeOpener opener_backend;

 private:
  std::thread::id main_thread_;
  Application* app_ = nullptr;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
  std::map<std::string, std::unique_ptr<FakeWindow>> windows_;
};

}  // namespace kelpa::fwtest
