#pragma once
// The framework's timer: one thread that runs each scheduled task once at its time, unless it is
// cancelled first. The SQL service's time-outs (a connection or a write turn that does not come)
// and the transaction bridge's idle roll-backs use it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace kelpa::fw {

class Timer {
 public:
  using Clock = std::chrono::steady_clock;
  using Id = std::uint64_t;

  Timer();
  ~Timer();  // drops the tasks that have not run
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Runs `task` on the timer's thread at `when` (at once when that has passed).
  Id at(Clock::time_point when, std::function<void()> task);
  // True when the task was still waiting (it will not run now).
  bool cancel(Id id);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace kelpa::fw
