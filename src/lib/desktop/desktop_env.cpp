/*
 * Answers questions about the desktop from environment variables and builds the command line that
 * starts the program again. Variables are read through env_text, so callers cannot tell an unset
 * one from one that is not UTF-8. launch_command prefers the Flatpak id, then the path it is
 * given, then the bare program name.
 */
#include "desktop/desktop_env.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "framework/core/utf8.h"

namespace kelpa {

std::optional<std::string> env_text(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  std::string s(v);
  if (!fw::valid_utf8(s)) return std::nullopt;
  return s;
}

std::string get_desktop_environment() { return env_text("XDG_CURRENT_DESKTOP").value_or(""); }

bool is_flatpak() {
  auto id = env_text("FLATPAK_ID");
  return id && !id->empty();
}

std::string get_session_type() {
  if (auto t = env_text("XDG_SESSION_TYPE"); t && !t->empty()) return *t;
  if (auto w = env_text("WAYLAND_DISPLAY"); w && !w->empty()) return "wayland";
  return "";
}

std::string shell_quote(std::string_view word) {
  auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '_' || c == '-' || c == '+' || c == ',' || c == ':' || c == '@' || c == '%';
  };
  // An empty word needs quotes too, or the shell would drop it.
  bool needs = word.empty();
  for (char c : word) needs = needs || !plain(c);
  if (!needs) return std::string(word);
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped quote
      // and opens them again: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// `flag` is appended unquoted in each form, so it must already be a plain shell word.
std::string launch_command(std::string_view flag, const std::optional<std::string>& executable) {
  // An empty FLATPAK_ID does not name a sandboxed application; "flatpak run  --flag" would not run.
  if (auto id = env_text("FLATPAK_ID"); id && !id->empty()) {
    return "flatpak run " + shell_quote(*id) + " " + std::string(flag);
  }
  if (executable) return shell_quote(*executable) + " " + std::string(flag);
  return "kelpa " + std::string(flag);
}

std::optional<std::string> current_executable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  std::string s = p.string();
  // A replaced binary keeps running from its old inode; its link then ends in " (deleted)".
  constexpr std::string_view kDeleted = " (deleted)";
  if (s.size() > kDeleted.size() && s.compare(s.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
    s.resize(s.size() - kDeleted.size());
  }
  return s;
}

}  // namespace kelpa
