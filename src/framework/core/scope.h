#pragma once
// Folders the pages may touch through the file service. A path is inside a scope when, after
// `..`, `.` and symbolic links are resolved, its components begin with all of the scope's
// components: "/data/drawings-old" is not inside "/data/drawings".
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

  static std::filesystem::path resolve(const std::filesystem::path& path);
  static bool is_within(const std::filesystem::path& resolved, const std::filesystem::path& resolved_root);

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace kelpa::fw
