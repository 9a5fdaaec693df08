#pragma once
// Permission grants for the framework's service commands, by window-label pattern. A pattern is a
// glob over the whole label where `*` matches any run of characters. A command with no grant is
// refused everywhere.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelpa::fw {

struct Grant {
  std::string service;                // "fs", "window", ...
  std::vector<std::string> commands;  // "read_file", ...
  std::vector<std::string> windows;   // label patterns: "main", "note-*"
};

bool glob_match(std::string_view pattern, std::string_view text);

class Acl {
 public:
  Acl() = default;
  explicit Acl(const std::vector<Grant>& grants);

  // `command` is the wire name "<service>.<command>".
  bool allowed(std::string_view command, std::string_view window_label) const;
  std::size_t granted_commands() const { return patterns_.size(); }

  static std::string refusal_text(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
  }

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> patterns_;
};

}  // namespace kelpa::fw
