/*
 * Each check returns quietly when the text passes and otherwise throws a CommandError that opens
 * with the command's name.
 */
#include "capture/path_args.h"

#include "capture/capture_text.h"
#include "framework/core/error.h"

namespace kelpa {

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

void refuse_nul(std::string_view command, std::string_view text) {
  if (!has_nul(text)) return;
  throw fw::CommandError(std::string(command) + " refuses a path with a NUL character: " + quote_literal(text));
}

// Only `folder` decides, so an empty path is refused too; `shown` merely fills the message.
void require_absolute_folder(std::string_view command, const std::filesystem::path& folder, std::string_view shown) {
  if (folder.is_absolute()) return;
  throw fw::CommandError(std::string(command) + " needs an absolute output folder: " + std::string(shown));
}

}  // namespace kelpa
