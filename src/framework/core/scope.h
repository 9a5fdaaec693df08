#pragma once
// Folders the pages may touch through the file service. A path is inside a scope when, after
// `..`, `.` and symbolic links are resolved, its components begin with all of the scope's
// components: "/data/drawings-old" is not inside "/data/drawings".
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kelpa::fw {

class FileScope {
 public:
  FileScope() = default;
  explicit FileScope(std::vector<std::filesystem::path> roots);

  // Resolves `path` as far as it exists (symbolic links followed) and lexically beyond. Relative
  // paths are refused: the pages always send absolute ones.
  bool allows(const std::filesystem::path& path) const;
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // Whether an already resolved path (no links, no "..") lies inside a scope.
  bool contains(const std::filesystem::path& resolved) const;

  // Opens `path` so that the object the system opens lies inside the scopes, whatever links lead
  // where and whatever changes between a check and the open: the folder is opened first, the
  // scopes are checked against where the system says that folder is, and the last component is
  // opened there without following a link. A link there is read and followed by the same steps.
  // `flags` may hold O_CREAT: a file is only ever created inside a scope.
  struct Opened {
    int fd = -1;
    int error = 0;         // errno of the failure
    bool outside = false;  // refused: a step led outside every scope
  };
  Opened open(const std::filesystem::path& path, int flags, mode_t mode = 0) const;

  static std::filesystem::path resolve(const std::filesystem::path& path);
  static bool is_within(const std::filesystem::path& resolved, const std::filesystem::path& resolved_root);

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace kelpa::fw
