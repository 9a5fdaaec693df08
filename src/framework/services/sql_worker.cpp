/*
 * Runs posted jobs on one thread, first in, first out. post() queues a job under the mutex and
 * wakes run_jobs(), which takes it off the queue and calls it. The destructor sets a flag, and the
 * loop returns once the queue is empty as well. Worker and thread share the State, so the thread
 * can outlast the worker.
 */
#include "sql_worker.h"
#include "framework/core/log.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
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
  // A thread cannot join itself, so a worker destroyed inside one of its own jobs detaches
  // instead.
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
    // The lock is released by now, so the job may call post() or destroy the worker, which both
    // take the same mutex.
    try {
      job();
    } catch (const std::exception& e) {
      log_line("sql", s->name + ": a job failed: " + e.what());
    } catch (...) {
      log_line("sql", s->name + ": a job failed");
    }
  }
}

}  // namespace

}  // namespace kelpa::fw::sql
