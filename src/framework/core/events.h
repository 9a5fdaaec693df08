#pragma once
// Events between host and pages: a name and a JSON payload. A window receives an event only after
// its page asked to listen to that name; listening ends with unlisten or when the window goes.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"

namespace kelpa::fw {

class Platform;

class EventHub {
 public:
  explicit EventHub(Platform& platform) : platform_(platform) {}

  // Event names: letters, digits and "-", "/", ":", "_"; at most 256 bytes.
  static bool valid_name(std::string_view name);

  void listen(const std::string& window_label, const std::string& event);
  void unlisten(const std::string& window_label, const std::string& event);
  void forget_window(const std::string& window_label);
  bool listening(const std::string& window_label, const std::string& event) const;

  // Thread-safe; delivery happens on the main thread. Throws CommandError for an invalid name.
  // `except_label` names a window left out (the sender of a change that its own page has applied
  // already); empty for none.
  void emit(const std::string& event, const Json& payload, const std::string& except_label = {});
  void emit_to(const std::string& window_label, const std::string& event, const Json& payload);

  static std::string message(const std::string& event, const Json& payload);

 private:
  struct Audience {
    std::string only;    // this window alone, or any when empty
    std::string except;  // never this window, when not empty
    bool includes(const std::string& label) const {
      return (only.empty() || label == only) && (except.empty() || label != except);
    }
  };
  std::vector<std::string> listeners(const Audience& audience, const std::string& event) const;
  void deliver(Audience audience, const std::string& event, const Json& payload);

  Platform& platform_;
  mutable std::mutex mutex_;
  std::map<std::string, std::set<std::string>, std::less<>> listening_;  // label -> names
};

}  // namespace kelpa::fw
