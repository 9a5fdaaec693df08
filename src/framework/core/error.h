#pragma once
// The one-line error text that a command answers instead of a value: CommandError is the form a
// failure takes at the command boundary (below it, operations answer a Result, result.h).
#include <stdexcept>
#include <string>

namespace kelpa::fw {

// Collapses an error text to one line.
std::string one_line(std::string text);

class CommandError : public std::runtime_error {
 public:
  explicit CommandError(std::string message) : std::runtime_error(std::move(message)) {}
};

}  // namespace kelpa::fw
