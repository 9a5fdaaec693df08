/*
 * Answers questions about the operating system from fixed values, uname and the locale variables
 * of the environment. The commands take no arguments and keep no state, so uname and the
 * environment are read again on each call. The locale goes through locale_tag, which turns a POSIX
 * name into a language tag or gives nothing.
 */
#include "os_service.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace kelpa::fw {
namespace {

// ASCII only: the classification must not depend on the process's own locale.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True for an empty text, so callers test the length themselves.
bool all_of(std::string_view s, bool (*pred)(char)) {
  for (char c : s) {
    if (!pred(c)) return false;
  }
  return true;
}

utsname system_name() {
  utsname u{};
  if (::uname(&u) != 0) throw CommandError("uname: the system did not answer");
  return u;
}

// The locale that messages are shown in: the first of LC_ALL, LC_MESSAGES and LANG that is set.
Json current_locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // A variable set to the empty text counts as unset, and the search goes on.
    if (!v || !*v) continue;
    if (auto tag = locale_tag(v)) return *tag;
    // The first variable that is set decides, even without a tag: LC_ALL=C with LANG=de_DE.UTF-8
    // answers null, not "de-DE".
    return nullptr;
  }
  return nullptr;
}

class OsService final : public Service {
 public:
  std::string name() const override { return "os"; }
  void register_commands(CommandTable& table) override {
    table.sync("os.platform", [](Call&) -> Json { return "linux"; });
    table.sync("os.os_type", [](Call&) -> Json { return "linux"; });
    table.sync("os.family", [](Call&) -> Json { return "unix"; });
    table.sync("os.arch", [](Call&) -> Json { return std::string(system_name().machine); });
    table.sync("os.version", [](Call&) -> Json { return std::string(system_name().release); });
    table.sync("os.exe_extension", [](Call&) -> Json { return ""; });
    table.sync("os.locale", [](Call&) -> Json { return current_locale(); });
  }
};

}  // namespace

std::optional<std::string> locale_tag(std::string_view name) {
  std::string_view modifier;
  // The modifier is cut off before the codeset, as it comes last: "sr_RS.UTF-8@latin" leaves
  // "sr_RS.UTF-8", then "sr_RS".
  if (auto at = name.find('@'); at != std::string_view::npos) {
    modifier = name.substr(at + 1);
    name = name.substr(0, at);
  }
  if (auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  std::string_view language = name, territory;
  if (auto us = name.find('_'); us != std::string_view::npos) {
    language = name.substr(0, us);
    territory = name.substr(us + 1);
  }
  // "C" is too short and "POSIX" too long, so both end here.
  if (language.size() < 2 || language.size() > 3 || !all_of(language, is_letter)) return std::nullopt;
  // A territory is two letters or three digits: "es_419" becomes "es-419", while "es_41" gives
  // nothing.
  if (!territory.empty() && !((territory.size() == 2 && all_of(territory, is_letter)) ||
                              (territory.size() == 3 && all_of(territory, is_digit)))) {
    return std::nullopt;
  }
  // Catches "en_", where the underscore is present but nothing follows it.
  if (name.find('_') != std::string_view::npos && territory.empty()) return std::nullopt;

  std::string tag;
  for (char c : language) tag += lower(c);
  // Modifiers that name a script in common locale names.
  if (modifier == "latin") tag += "-Latn";
  // The script goes between language and territory, so this must run before the territory is
  // appended. Other modifiers, such as "euro", are dropped.
  if (modifier == "cyrillic") tag += "-Cyrl";
  if (!territory.empty()) {
    tag += '-';
    for (char c : territory) tag += upper(c);
  }
  return tag;
}

std::unique_ptr<Service> make_os_service() { return std::make_unique<OsService>(); }

}  // namespace kelpa::fw
