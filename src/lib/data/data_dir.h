#pragma once
// Where the user's data lives: the data folder (<XDG data home>/<identifier>) with notes.db, the
// former folder earlier versions used (<XDG config home>/<identifier>), the database URL, and the
// folder steps the setup hook runs at every start.
#include <filesystem>
#include <optional>
#include <string>

#include "framework/core/result.h"

namespace kelpa {

inline constexpr const char* kDbFileName = "notes.db";

// Stop the process when the platform has no such folder or the identifier is not recorded yet.
std::filesystem::path app_data_dir();
std::filesystem::path legacy_data_dir();
// "sqlite:" followed by the absolute path of notes.db in the data folder.
std::string resolve_db_url();

// The text form of a path in messages and the URL: bytes that are not UTF-8 become U+FFFD.
std::string path_text(const std::filesystem::path& path);

// Copies <former>/notes.db to <data>/notes.db once, through notes.db.tmp and a rename; the former
// file stays. True when copied, false when there was nothing to do; or the system's error text.
fw::Result<bool> migrate_legacy_db(const std::filesystem::path& former, const std::filesystem::path& data);

// The folder steps of the setup hook: create the data folder, copy the former database once, and
// report when `framework_dir` (the framework's idea of the local data folder) differs. Problems are
// reported on standard error; none of them stops the start.
void prepare_data_dir(const std::optional<std::filesystem::path>& framework_dir);

// Compares two folder paths component by component; "/" and "\" and a trailing separator make no
// difference, letter case does.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace kelpa
