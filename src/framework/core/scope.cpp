#include "scope.h"

#include <system_error>

namespace fs = std::filesystem;

namespace kelpa::fw {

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

bool FileScope::allows(const fs::path& path) const {
  if (path.empty() || !path.is_absolute()) return false;
  const fs::path resolved = resolve(path);
  for (const auto& root : roots_) {
    if (is_within(resolved, resolve(root))) return true;
  }
  return false;
}

}  // namespace kelpa::fw
