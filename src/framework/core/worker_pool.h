#pragma once
// Worker threads for asynchronous commands. Tasks run in submission order on whichever worker is
// free; answers go back through the request's responder, which the platform moves to the main
// thread. A pool is stopped by its destructor after the queued tasks finish.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelpa::fw {

class WorkerPool {
 public:
  explicit WorkerPool(std::string name, unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void spawn(std::function<void()> task);

 private:
  void work();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kelpa::fw
