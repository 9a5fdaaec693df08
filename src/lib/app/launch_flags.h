#pragma once
// The two launch flags. An argument matches a flag only when the whole argument equals it, byte
// for byte; the scan covers every argument, the program path included.
#include <string>
#include <string_view>
#include <vector>

namespace kelpa {

inline constexpr std::string_view kQuickNoteFlag = "--quick-note";
inline constexpr std::string_view kCaptureScreenFlag = "--capture-screen";

// The process's own arguments, recorded once by start-up.
void record_process_args(int argc, char** argv);
const std::vector<std::string>& process_args();

bool has_flag(const std::vector<std::string>& args, std::string_view flag);
bool has_launch_flag(std::string_view flag);

}  // namespace kelpa
