#pragma once
// The two launch flags. An argument matches a flag only when the whole argument equals it, byte
// for byte; the scan covers every argument, the program path included.
#include <string>
#include <string_view>
#include <vector>

namespace kelpa::fw {
class Application;
}

namespace kelpa {

inline constexpr std::string_view kQuickNoteFlag = "--quick-note";
inline constexpr std::string_view kCaptureScreenFlag = "--capture-screen";
// Prints the launch flags and ends, before anything is started.
inline constexpr std::string_view kHelpFlag = "--help";
inline constexpr std::string_view kHelpShortFlag = "-h";
// The events a handed-over flag sends to every window.
inline constexpr std::string_view kQuickNoteEvent = "quick-note";
inline constexpr std::string_view kCaptureScreenEvent = "capture-screen";

// The process's own arguments, recorded once by start-up.
void record_process_args(int argc, char** argv);
const std::vector<std::string>& process_args();

bool has_flag(const std::vector<std::string>& args, std::string_view flag);
bool has_launch_flag(std::string_view flag);

// Whether the arguments (program path first) ask for the help text.
bool wants_help(const std::vector<std::string>& args);
// The usage and every launch flag, one a line.
std::string help_text();

// A later launch handed over its arguments (program path first) and working folder: each flag
// sets its pending flag (when PendingLaunchFlags is registered) and sends its event to every
// window, quick note first; with neither the main window is shown. The folder is not used.
void on_second_instance(fw::Application& app, const std::vector<std::string>& args, const std::string& cwd);

}  // namespace kelpa
