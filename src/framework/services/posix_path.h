#pragma once
// Pure POSIX path text operations with the results of Node's path.posix: no file system access
// (except resolve(), which starts from the working folder for relative input).
#include <string>
#include <string_view>
#include <vector>

namespace kelpa::fw::posix_path {

bool is_absolute(std::string_view path);
std::string normalize(std::string_view path);
std::string join(const std::vector<std::string>& parts);
// Right to left until an absolute path is formed, then the working folder; never ends in "/"
// except for the root.
std::string resolve(const std::vector<std::string>& parts, std::string_view working_folder);
std::string dirname(std::string_view path);
// `suffix` is removed from the last component when the component ends with it and is longer.
std::string basename(std::string_view path, std::string_view suffix = {});
std::string extname(std::string_view path);

}  // namespace kelpa::fw::posix_path
