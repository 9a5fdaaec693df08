#pragma once
// Managed states: process-wide objects registered once under their own type and looked up by
// type. Each state carries its own lock; the registry only guards the lookup table. States live
// until the process ends, so references handed out stay valid.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "error.h"

namespace kelpa::fw {

class StateRegistry {
 public:
  // Registers a state of type T. Answers false (and keeps the first one) when T is registered.
  template <class T>
  bool manage(std::shared_ptr<T> state) {
    std::unique_lock lock(mutex_);
    return states_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(state))).second;
  }

  template <class T, class... A>
  bool emplace(A&&... args) {
    return manage<T>(std::make_shared<T>(std::forward<A>(args)...));
  }

  template <class T>
  std::shared_ptr<T> try_get() const {
    std::shared_lock lock(mutex_);
    auto it = states_.find(std::type_index(typeid(T)));
    return it == states_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

  // The state a command's parameter `field` stands for, or the framework's missing-state error.
  template <class T>
  std::shared_ptr<T> require(std::string_view command, std::string_view field) const {
    if (auto s = try_get<T>()) return s;
    throw CommandError(missing_text(command, field));
  }

  static std::string missing_text(std::string_view command, std::string_view field) {
    return "state not managed for field `" + std::string(field) + "` on command `" + std::string(command) +
           "`. Register the state with the application before using this command.";
  }

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace kelpa::fw
