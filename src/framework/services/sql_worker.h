#pragma once
// Threads of the SQL service. Every pooled connection has a SerialWorker of its own, so database
// work never runs on (or waits in) the general worker pool; a Timer fires the time-outs of
// requests that wait for a connection or for their turn to write.
#include <chrono>
#include <cstdint>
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

// Runs each scheduled task once at its time, on the timer's own thread, unless cancelled first.
class Timer {
 public:
  using Clock = std::chrono::steady_clock;
  using Id = std::uint64_t;

  Timer();
  ~Timer();  // drops the tasks that have not run
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  Id at(Clock::time_point when, std::function<void()> task);
  // True when the task was still waiting (it will not run now).
  bool cancel(Id id);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace kelpa::fw::sql
