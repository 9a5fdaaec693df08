#pragma once
// Threads of the SQL service. Every pooled connection has a SerialWorker of its own, so database
// work never runs on (or waits in) the general worker pool; the framework's Timer (core/timer.h)
// fires the time-outs of requests that wait for a connection or for their turn to write.
#include <functional>
#include <memory>
#include <string>

namespace kelpa::fw::sql {

// One thread that runs its jobs one after another, in the order they were posted.
class SerialWorker {
 public:
  explicit SerialWorker(std::string name);
  // Runs the jobs already posted, then stops. Destroyed on its own thread (the last reference
  // dropped inside one of its jobs), the thread finishes those jobs on its own and ends.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  void post(std::function<void()> job);
  bool on_this_thread() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace kelpa::fw::sql
