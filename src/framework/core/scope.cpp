#include "scope.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "unique_fd.h"

namespace fs = std::filesystem;

namespace kelpa::fw {
namespace {

// Where the folder open as `dir` really is, as the system resolved it. Without /proc, the
// canonical form of the name it was opened by, when that still names the same folder.
std::optional<fs::path> folder_of(int dir, const fs::path& opened_as) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
  std::error_code ec;
  fs::path real = fs::read_symlink(link, ec);
  if (!ec && real.is_absolute()) return real;
  fs::path named = fs::canonical(opened_as, ec);
  struct stat held {
  }, now{};
  if (ec || ::fstat(dir, &held) != 0 || ::stat(named.c_str(), &now) != 0) return std::nullopt;
  if (held.st_dev != now.st_dev || held.st_ino != now.st_ino) return std::nullopt;
  return named;
}

}  // namespace

FileScope::FileScope(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

fs::path FileScope::resolve(const fs::path& path) {
  std::error_code ec;
  // weakly_canonical follows links for the part that exists and normalises the rest lexically.
  fs::path resolved = fs::weakly_canonical(path, ec);
  if (ec) resolved = path.lexically_normal();
  // A trailing separator leaves an empty last component; drop it so "dir/" equals "dir".
  if (!resolved.empty() && !resolved.has_filename()) resolved = resolved.parent_path();
  return resolved;
}

bool FileScope::is_within(const fs::path& resolved, const fs::path& root) {
  auto r = root.begin();
  auto p = resolved.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // trailing separator of the root
    if (p == resolved.end() || *p != *r) return false;
  }
  // Whatever follows must not climb back out (resolve() already removed "..").
  for (; p != resolved.end(); ++p) {
    if (*p == "..") return false;
  }
  return true;
}

bool FileScope::contains(const fs::path& resolved) const {
  for (const auto& root : roots_) {
    if (is_within(resolved, resolve(root))) return true;
  }
  return false;
}

FileScope::Opened FileScope::open(const fs::path& path, int flags, mode_t mode) const {
  fs::path current = path;
  // As many links as the system itself would follow.
  for (int hop = 0; hop < 40; ++hop) {
    if (!current.is_absolute()) return {-1, EINVAL, false};
    const fs::path name = current.filename();
    if (name.empty()) return {-1, EISDIR, false};
    const fs::path parent = current.parent_path();
    UniqueFd dir(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return {-1, errno, false};
    const std::optional<fs::path> real = folder_of(dir.get(), parent);
    if (!real || !contains(*real / name)) return {-1, EACCES, true};
    const int fd = ::openat(dir.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return {fd, 0, false};
    if (errno != ELOOP) return {-1, errno, false};
    // The last component is a link: take where it leads and check that the same way.
    char target[PATH_MAX];
    const ssize_t n = ::readlinkat(dir.get(), name.c_str(), target, sizeof target);
    if (n < 0) return {-1, errno == EINVAL ? ELOOP : errno, false};
    const fs::path next(std::string(target, static_cast<std::size_t>(n)));
    current = next.is_absolute() ? next : *real / next;
  }
  return {-1, ELOOP, false};
}

bool FileScope::allows(const fs::path& path) const {
  if (path.empty() || !path.is_absolute()) return false;
  return contains(resolve(path));
}

}  // namespace kelpa::fw
