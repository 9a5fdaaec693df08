// The hop onto the main thread: inline there, posted from elsewhere, and a wait that answers
// nothing when the task was dropped or did not run in time.
#include "framework/core/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelpa::fw {
namespace {

using namespace std::chrono_literals;

// A main loop run by the test's thread: tasks wait in a queue until it runs them.
struct Loop {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  MainThread main{[this](std::function<void()> task) {
                    std::lock_guard lock(mutex);
                    tasks.push_back(std::move(task));
                  },
                  std::this_thread::get_id()};

  void run_until(const std::function<bool()>& done) {
    while (!done()) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex);
        if (!tasks.empty()) {
          task = std::move(tasks.front());
          tasks.pop_front();
        }
      }
      if (task) task();
      std::this_thread::yield();
    }
  }
};

TEST(MainThread, RunsInlineThereAndPostsFromElsewhere) {
  Loop loop;
  bool ran = false;
  loop.main.run([&] { ran = true; });
  EXPECT_TRUE(ran);  // on the main thread already: at once, nothing queued
  EXPECT_TRUE(loop.tasks.empty());

  std::atomic<bool> posted_ran{false};
  std::thread worker([&] { loop.main.run([&] { posted_ran = true; }); });
  worker.join();
  EXPECT_FALSE(posted_ran);  // waits for the loop
  loop.run_until([&] { return posted_ran.load(); });
}

TEST(MainThread, AWaitAnswersTheValueOrNothing) {
  Loop loop;
  EXPECT_EQ(loop.main.run_and_wait([] { return 7; }, 0ms), 7);  // inline on the main thread

  std::optional<int> answer;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    answer = loop.main.run_and_wait([] { return 42; }, 10s);
    done = true;
  });
  loop.run_until([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(answer, 42);

  // A main loop that drops what it is handed: nothing, at once rather than after the limit.
  MainThread dropping([](std::function<void()>) {}, std::thread::id());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(dropping.run_and_wait([] { return 1; }, 10s), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

  // A task that does not run in time: nothing after the limit.
  MainThread stalled([keep = std::make_shared<std::vector<std::function<void()>>>()](
                         std::function<void()> task) { keep->push_back(std::move(task)); },
                     std::thread::id());
  EXPECT_EQ(stalled.run_and_wait([] { return 1; }, 50ms), std::nullopt);

  // What the task throws comes out of the wait.
  std::thread thrower([&] {
    EXPECT_THROW(loop.main.run_and_wait([]() -> int { throw std::runtime_error("no"); }, 10s), std::runtime_error);
    done = false;
  });
  loop.run_until([&] { return !done.load(); });
  thrower.join();
}

}  // namespace
}  // namespace kelpa::fw
