#pragma once
// The pages' plain statements under way, by the window that sent them and the key a page may give
// a request, so the SQL service can stop them: every statement of a window whose page is gone, and
// a window's earlier statement under a key when the same page sends a newer one under that key
// (a search that the next keystroke supersedes). A stopped statement frees its connection at once
// and answers an error that names the reason.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sql_connection.h"

namespace kelpa::fw::sql {

inline constexpr const char* kSupersededReason = "superseded by a newer request of the same page";
inline constexpr const char* kPageGoneReason = "its page is gone";

class RunningStatements {
 public:
  // The stop flag of a new statement of `window`. With a non-empty `key`, the window's earlier
  // statements under the same key are stopped first.
  std::shared_ptr<StopFlag> start(const std::string& window, const std::string& key);
  // The statement has answered.
  void finish(const std::shared_ptr<StopFlag>& flag);
  // Stops every statement of `window` under way.
  void stop_window(const std::string& window, const std::string& why);
  std::size_t size() const;

 private:
  struct Entry {
    std::string window, key;
    std::shared_ptr<StopFlag> flag;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace kelpa::fw::sql
