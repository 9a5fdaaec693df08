/*
 * Holds one flat list, guarded by a mutex, of the statements under way. Stopping a statement only
 * raises its flag; its entry stays listed until the caller passes that same flag to finish.
 */
#include "sql_running.h"

#include <algorithm>

namespace kelpa::fw::sql {

std::shared_ptr<StopFlag> RunningStatements::start(const std::string& window, const std::string& key) {
  auto flag = std::make_shared<StopFlag>();
  std::lock_guard lock(mutex_);
  // An empty key never matches, so requests without one run side by side in a window.
  if (!key.empty()) {
    for (const Entry& e : entries_) {
      if (e.window == window && e.key == key) e.flag->stop(kSupersededReason);
    }
  }
  entries_.push_back(Entry{window, key, flag});
  return flag;
}

void RunningStatements::finish(const std::shared_ptr<StopFlag>& flag) {
  std::lock_guard lock(mutex_);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.flag == flag; }),
                 entries_.end());
}

void RunningStatements::stop_window(const std::string& window, const std::string& why) {
  std::lock_guard lock(mutex_);
  for (const Entry& e : entries_) {
    if (e.window == window) e.flag->stop(why);
  }
}

std::size_t RunningStatements::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace kelpa::fw::sql
