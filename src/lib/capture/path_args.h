#pragma once
// Checks on the path texts the pages hand to the capture, export and folder commands, made before
// any work. The system takes paths as C strings, which end at the first NUL: a text holding one
// would name another file than the one the command checked, so it is refused whole. A folder the
// program writes into must be absolute; a relative one would land below whatever folder the
// program happened to be started in.
#include <filesystem>
#include <string>
#include <string_view>

namespace kelpa {

bool has_nul(std::string_view text);

// Throws CommandError "{command} refuses a path with a NUL character: {text quoted}".
void refuse_nul(std::string_view command, std::string_view text);

// Throws CommandError "{command} needs an absolute output folder: {shown}" unless `folder` is absolute.
void require_absolute_folder(std::string_view command, const std::filesystem::path& folder, std::string_view shown);

}  // namespace kelpa
