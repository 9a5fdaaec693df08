#pragma once
// The one-line error text that a command answers instead of a value.
#include <stdexcept>
#include <string>

namespace kelpa::fw {

class CommandError : public std::runtime_error {
 public:
  explicit CommandError(std::string message) : std::runtime_error(std::move(message)) {}
};

}  // namespace kelpa::fw
