#include "desktop/desktop_env.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kelpa {

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned int cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not text.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

std::optional<std::string> env_text(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  std::string s(v);
  if (!valid_utf8(s)) return std::nullopt;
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
  bool needs = word.empty();
  for (char c : word) needs = needs || !plain(c);
  if (!needs) return std::string(word);
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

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
