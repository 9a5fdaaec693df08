/*
 * Gives a test a private home folder, so code that looks up HOME or the XDG folders reads and
 * writes under a temporary root. TempHome creates that root and sets the variables through
 * ScopedEnv, which notes each variable's former value before it changes it. At the end the
 * TempHome destructor body deletes the tree first, then its ScopedEnv member puts the environment
 * back.
 */
#pragma once
// A temporary HOME with XDG folders inside it, restored afterwards.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kelpa::testing {

class ScopedEnv {
 public:
  ~ScopedEnv() {
    for (auto& [name, old] : saved_) {
      if (old) {
        ::setenv(name.c_str(), old->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first set of a name saves the old value; a second one would otherwise save the
    // test's own value and restore that.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class TempHome {
 public:
  TempHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelpa-test-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    env_.set("HOME", root_.string());
    env_.set("XDG_DATA_HOME", (root_ / "data").string());
    env_.set("XDG_CONFIG_HOME", (root_ / "config").string());
    env_.set("XDG_STATE_HOME", (root_ / "state").string());
    env_.set("XDG_CACHE_HOME", (root_ / "cache").string());
  }
  ~TempHome() {
    std::error_code ec;
    // Gives the owner full rights on the root again, in case a test took them away, since
    // remove_all needs them to empty it. The error code keeps both calls from throwing inside a
    // destructor.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  ScopedEnv& env() { return env_; }

 private:
  std::filesystem::path root_;
  ScopedEnv env_;
};

}  // namespace kelpa::testing
