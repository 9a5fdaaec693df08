#pragma once
// What the pages ask about the desktop the program runs in: the desktop environment, the session
// type, whether it runs from a Flatpak, and the command lines that start a quick note or a capture
// from a desktop-level shortcut.
#include <optional>
#include <string>
#include <string_view>

namespace kelpa {

// An environment variable as text; nothing when it is not set or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

std::string get_desktop_environment();
bool is_flatpak();
std::string get_session_type();

// The command line that starts this program with `flag`. `executable` is the running program's
// path when known.
std::string launch_command(std::string_view flag, const std::optional<std::string>& executable);
std::optional<std::string> current_executable();

// Quotes a word for a POSIX shell when it holds anything but plain path characters.
std::string shell_quote(std::string_view word);

}  // namespace kelpa
