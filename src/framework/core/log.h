#pragma once
// The program's diagnostics for whoever runs it: one line on standard error, written whole and
// flushed at once, so that lines of several threads never mix. The part that speaks goes first in
// brackets: log_line("hotkey", "…") writes "[hotkey] …".
#include <string_view>

namespace kelpa::fw {

void log_line(std::string_view part, std::string_view message) noexcept;

// A line without a part: the few messages a user reads when the program cannot start.
void log_line(std::string_view line) noexcept;

}  // namespace kelpa::fw
