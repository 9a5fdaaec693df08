/*
 * Finds the user's folders from the environment, falling back to fixed names under the home
 * folder. The data, config, state and cache folders each take their variable when it holds an
 * absolute path; pictures() reads a settings file in config_home() instead. No result is kept and
 * no folder is created, so callers must expect a path that does not exist yet.
 */
#include "xdg.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace kelpa::fw::xdg {
namespace {

std::optional<fs::path> absolute_env(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  fs::path p(v);
  if (!p.is_absolute()) return std::nullopt;  // the convention says relative values are ignored
  return p;
}

std::optional<fs::path> under_home(const char* rel) {
  auto h = home();
  if (!h) return std::nullopt;
  return *h / rel;
}

}  // namespace

std::optional<fs::path> home() {
  if (const char* v = std::getenv("HOME"); v && *v) return fs::path(v);
  // Used when HOME is unset or empty. The entry lies in storage a later call may overwrite, so the
  // folder is copied out at once.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return fs::path(pw->pw_dir);
  return std::nullopt;
}

std::optional<fs::path> data_home() {
  if (auto p = absolute_env("XDG_DATA_HOME")) return p;
  return under_home(".local/share");
}

std::optional<fs::path> config_home() {
  if (auto p = absolute_env("XDG_CONFIG_HOME")) return p;
  return under_home(".config");
}

std::optional<fs::path> state_home() {
  if (auto p = absolute_env("XDG_STATE_HOME")) return p;
  return under_home(".local/state");
}

std::optional<fs::path> cache_home() {
  if (auto p = absolute_env("XDG_CACHE_HOME")) return p;
  return under_home(".cache");
}

std::optional<fs::path> pictures() {
  auto h = home();
  // Needed even when the config folder is known, for expanding "$HOME" and for the default.
  if (!h) return std::nullopt;
  if (auto cfg = config_home()) {
    std::ifstream in(*cfg / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
      const std::string key = "XDG_PICTURES_DIR=";
      // Searching backwards from position 0 can match at the start alone, so this is a prefix
      // test.
      if (line.rfind(key, 0) != 0) continue;
      std::string v = line.substr(key.size());
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      // With home /home/u, "$HOME/Photos" loses its first 5 characters and becomes /home/u/Photos.
      if (v.rfind("$HOME", 0) == 0) v = h->string() + v.substr(5);
      fs::path p(v);
      // A value equal to the home folder itself means the folder is disabled.
      if (p.is_absolute() && p.lexically_normal() != h->lexically_normal()) return p;
    }
  }
  // Also reached when the settings file is missing or has no such line.
  return *h / "Pictures";
}

}  // namespace kelpa::fw::xdg
