#pragma once
// The one hop onto the main thread, where every toolkit call and every answer to a page happens:
// a task runs at once when the caller is on the main thread already and is posted to the main
// loop otherwise. A MainThread is a small value; copies may outlive the platform that made them,
// and what is handed over once the main loop is gone is dropped.
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace kelpa::fw {

// Hands a task to the main loop; usable from any thread, also after the platform is gone (the
// task is then dropped).
using Poster = std::function<void(std::function<void()>)>;

class MainThread {
 public:
  MainThread(Poster post, std::thread::id main) : post_(std::move(post)), main_(main) {}

  bool is_current() const { return std::this_thread::get_id() == main_; }

  // Runs `task` on the main thread: now when called there, later (posted) otherwise.
  void run(std::function<void()> task) const {
    if (is_current()) {
      task();
    } else {
      post_(std::move(task));
    }
  }

  // Runs `task` on the main thread and waits at most `limit` for what it answers (at once when
  // called there). Nothing when the task was dropped: the main loop let it go without running
  // it, or it did not run in time. What handing it over throws, and what the task throws, come
  // out here.
  template <class F>
  std::optional<std::invoke_result_t<F>> run_and_wait(F task, std::chrono::milliseconds limit) const {
    using T = std::invoke_result_t<F>;
    if (is_current()) return task();
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> answer = promise->get_future();
    post_([promise, task = std::move(task)]() mutable {
      try {
        promise->set_value(task());
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
    });
    promise.reset();  // the task holds the only promise now: dropping the task breaks it
    if (answer.wait_for(limit) != std::future_status::ready) return std::nullopt;
    try {
      return answer.get();
    } catch (const std::future_error&) {
      return std::nullopt;  // broken: the task went without running
    }
  }

 private:
  Poster post_;
  std::thread::id main_;
};

}  // namespace kelpa::fw
