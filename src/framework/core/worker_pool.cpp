/*
 * Runs queued tasks on a fixed set of threads. spawn() appends to the queue under the mutex and
 * wakes one worker, which takes the front task and runs it unlocked. The destructor sets a flag,
 * wakes the workers and joins them.
 */
#include "worker_pool.h"
#include "framework/core/log.h"

#include <cstdio>
#include <exception>

namespace kelpa::fw {

WorkerPool::WorkerPool(std::string name, unsigned threads) : name_(std::move(name)) {
  // Without a thread, queued tasks would never run.
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Empty here means the pool is stopping; while tasks remain, workers carry on despite the
      // flag.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // An exception leaving the thread function would end the process.
    try {
      task();
    } catch (const std::exception& e) {
      log_line("kelpa", name_ + " worker task failed: " + e.what());
    } catch (...) {
      log_line("kelpa", name_ + " worker task failed");
    }
  }
}

}  // namespace kelpa::fw
