#pragma once
// The application identifier, recorded once per process at the top of start-up. Every data path
// is derived from it.
#include <optional>
#include <string>

namespace kelpa {

// False when it was recorded already (the first value stays).
bool record_app_identifier(const std::string& identifier);
std::optional<std::string> app_identifier();

// Prints `message` to standard error and ends the process with status 1. Used where start-up
// cannot go on.
[[noreturn]] void stop_process(const std::string& message);

}  // namespace kelpa
