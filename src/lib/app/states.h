#pragma once
// The per-process states that start-up and the setup hook register, each behind its own lock.
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace kelpa {

// Window labels whose first paint has been revealed.
struct WindowRevealState {
  std::mutex mutex;
  std::set<std::string> revealed;
};

// Launch flags that a page has not read yet; each is cleared by its read.
class PendingLaunchFlags {
 public:
  PendingLaunchFlags(bool quick_note, bool capture_screen) : quick_note_(quick_note), capture_screen_(capture_screen) {}

  void set_quick_note() {
    std::lock_guard l(quick_note_mutex_);
    quick_note_ = true;
  }
  void set_capture_screen() {
    std::lock_guard l(capture_screen_mutex_);
    capture_screen_ = true;
  }
  bool take_quick_note() {
    std::lock_guard l(quick_note_mutex_);
    return std::exchange(quick_note_, false);
  }
  bool take_capture_screen() {
    std::lock_guard l(capture_screen_mutex_);
    return std::exchange(capture_screen_, false);
  }

 private:
  std::mutex quick_note_mutex_, capture_screen_mutex_;
  bool quick_note_, capture_screen_;
};

// Whether the one-time warning about many open windows was shown in this run.
struct WindowCountWarning {
  std::mutex mutex;
  bool warned = false;
};

// The first database-load failure of this run.
struct DbLoadFailure {
  std::mutex mutex;
  std::optional<std::string> message;
};

}  // namespace kelpa
