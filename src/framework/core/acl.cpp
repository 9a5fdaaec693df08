/*
 * Turns grants into a table from "<service>.<command>" to window-label patterns and answers
 * permission questions from it. The constructor fills the table; allowed() finds the command's
 * entry and tries its patterns with glob_match() until one fits.
 */
#include "acl.h"

#include <algorithm>

namespace kelpa::fw {

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point per star: linear in practice, no recursion.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and retries after it: "*-b" on "a-a-b" fails at
      // the second "a", then matches from the second "-".
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

Acl::Acl(const std::vector<Grant>& grants) {
  for (const auto& g : grants) {
    for (const auto& c : g.commands) {
      // Grants that name the same command add their windows to one list.
      auto& list = patterns_[g.service + "." + c];
      for (const auto& w : g.windows) {
        if (std::find(list.begin(), list.end(), w) == list.end()) list.push_back(w);
      }
    }
  }
}

bool Acl::allowed(std::string_view command, std::string_view window_label) const {
  auto it = patterns_.find(command);
  if (it == patterns_.end() || window_label.empty()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const std::string& pattern) { return glob_match(pattern, window_label); });
}

}  // namespace kelpa::fw
