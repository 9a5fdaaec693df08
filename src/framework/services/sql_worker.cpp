#include "sql_worker.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace kelpa::fw::sql {

struct SerialWorker::State {
  std::string name;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  std::thread thread;
};

namespace {

void run_jobs(const std::shared_ptr<SerialWorker::State>& s);

}  // namespace

SerialWorker::SerialWorker(std::string name) : state_(std::make_shared<State>()) {
  state_->name = std::move(name);
  // The thread keeps the state alive, so a worker destroyed on its own thread can finish.
  state_->thread = std::thread([s = state_] { run_jobs(s); });
}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->ready.notify_all();
  if (state_->thread.get_id() == std::this_thread::get_id()) {
    state_->thread.detach();
  } else {
    state_->thread.join();
  }
}

void SerialWorker::post(std::function<void()> job) {
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
  }
  state_->ready.notify_one();
}

bool SerialWorker::on_this_thread() const { return state_->thread.get_id() == std::this_thread::get_id(); }

namespace {

void run_jobs(const std::shared_ptr<SerialWorker::State>& s) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(s->mutex);
      s->ready.wait(lock, [&] { return s->stopping || !s->jobs.empty(); });
      if (s->jobs.empty()) return;
      job = std::move(s->jobs.front());
      s->jobs.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[sql] %s: a job failed: %s\n", s->name.c_str(), e.what());
    } catch (...) {
      std::fprintf(stderr, "[sql] %s: a job failed\n", s->name.c_str());
    }
  }
}

}  // namespace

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
      auto task = std::move(it->second.second);
      tasks.erase(it);
      lock.unlock();
      try {
        task();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "[sql] a timed task failed: %s\n", e.what());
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
  state_->changed.notify_all();
  return id;
}

bool Timer::cancel(Id id) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->tasks.find(id);
  if (it == state_->tasks.end()) return false;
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

}  // namespace kelpa::fw::sql
