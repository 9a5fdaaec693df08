/*
 * Runs scheduled tasks on one thread, ordered by their times. at() and cancel() change two tables
 * under one mutex: a queue sorted by time and a map from id to task. The thread takes the earliest
 * entry out of both, then runs the task with the mutex released. The thread holds its own share of
 * the state, which therefore outlives a Timer destroyed by one of its tasks.
 */
#include "timer.h"
#include "framework/core/log.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace kelpa::fw {

struct Timer::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::multimap<Clock::time_point, Id> queue;
  std::map<Id, std::pair<Clock::time_point, std::function<void()>>> tasks;
  Id next = 1;
  bool stopping = false;
  std::thread thread;

  void run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (queue.empty()) {
        changed.wait(lock);
        continue;
      }
      auto first = queue.begin();
      if (Clock::now() < first->first) {
        changed.wait_until(lock, first->first);
        continue;
      }
      const Id id = first->second;
      queue.erase(first);
      auto it = tasks.find(id);
      if (it == tasks.end()) continue;
      // The task leaves both tables before it runs: from here on cancel() answers false, and the
      // task may itself call at() or cancel() because the lock is released.
      auto task = std::move(it->second.second);
      tasks.erase(it);
      lock.unlock();
      try {
        task();
      } catch (const std::exception& e) {
        log_line("timer", std::string("a timed task failed: ") + e.what());
      }
      lock.lock();
    }
  }
};

Timer::Timer() : state_(std::make_shared<State>()) {
  state_->thread = std::thread([s = state_] { s->run(); });
}

Timer::~Timer() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  // A task may drop the last owner of the Timer; this then runs on the timer's own thread, which
  // cannot join itself.
  if (state_->thread.get_id() == std::this_thread::get_id()) {
    state_->thread.detach();
  } else {
    state_->thread.join();
  }
}

Timer::Id Timer::at(Clock::time_point when, std::function<void()> task) {
  Id id;
  {
    std::lock_guard lock(state_->mutex);
    id = state_->next++;
    state_->tasks.emplace(id, std::make_pair(when, std::move(task)));
    state_->queue.emplace(when, id);
  }
  // The new task may be due before the one the thread is waiting for, so it has to look again.
  state_->changed.notify_all();
  return id;
}

bool Timer::cancel(Id id) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->tasks.find(id);
  if (it == state_->tasks.end()) return false;
  // Several tasks may share a time, so the entries at that time are searched for this id.
  auto range = state_->queue.equal_range(it->second.first);
  for (auto q = range.first; q != range.second; ++q) {
    if (q->second == id) {
      state_->queue.erase(q);
      break;
    }
  }
  state_->tasks.erase(it);
  return true;
}

}  // namespace kelpa::fw
