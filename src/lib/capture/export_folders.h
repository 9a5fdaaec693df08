#pragma once
// Export folders: where screenshots and drawing exports go, the leading "~" expansion, the export
// file-name check, and the four commands that place a staged export file into a folder.
#include <filesystem>
#include <optional>
#include <string>

#include "framework/core/result.h"

namespace kelpa {

// A first path component of exactly "~" (followed by "/", "\" or nothing) becomes the home
// folder; anything else, or an unknown home folder, leaves the path as it is.
std::filesystem::path expand_tilde(const std::string& path);

// The Pictures folder's "Screenshots", else <home>/Pictures/Screenshots, else "./Screenshots".
std::filesystem::path default_screenshots_dir();

// Absent, empty or white space: the default folder; otherwise the text after "~" expansion.
std::filesystem::path resolve_export_dir(const std::optional<std::string>& output_dir);

// The longest file name and path text the file systems take (NAME_MAX; PATH_MAX without its NUL).
// Longer texts are refused, or answered as the commands answer a missing file, before any work:
// a page's text of megabytes must not keep the host busy.
inline constexpr std::size_t kMaxFileNameBytes = 255;
inline constexpr std::size_t kMaxPathBytes = 4095;

// Whether the name may be used as it is; the error text when not.
fw::Result<void> check_export_file_name(const std::string& name);

// Same folder, compared by components: "/" and "\" alike, repeated separators, "." components and
// a trailing separator make no difference.
bool same_path_components(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `src_path` may be taken as a staged export: "{id}.export.png" directly in
// `drawings_dir`, a regular file and not a symbolic link (a missing file passes: opening it then
// reports the error). Otherwise the refusal text.
fw::Result<void> check_staged_export(const std::filesystem::path& drawings_dir, const std::string& src_path);

// The staged file must pass check_staged_export and the export folder must be absolute; a target
// that is the staged file itself is refused. Answers the written path text, or nothing when
// the name is taken and `overwrite` is false; throws CommandError.
std::optional<std::string> save_drawing_export(const std::filesystem::path& drawings_dir, const std::string& src_path,
                                               const std::optional<std::string>& output_dir,
                                               const std::string& file_name, bool overwrite);
bool screenshot_export_exists(const std::optional<std::string>& output_dir, const std::string& file_name);
bool export_dir_matches(const std::optional<std::string>& output_dir, const std::string& dir);
std::string export_dialog_default_path(const std::optional<std::string>& output_dir,
                                       const std::optional<std::string>& last_dir, const std::string& file_name);

// True when `path`, with links resolved, lies strictly inside `folder` (also resolved).
bool inside_folder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace kelpa
