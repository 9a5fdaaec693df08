#pragma once
// Reads a whole file (a captured frame, the portal's picture). Failures throw std::system_error
// with the system's error code.
#include <filesystem>
#include <string>

namespace kelpa {

std::string read_file(const std::filesystem::path& path);

}  // namespace kelpa
