#pragma once
// The program's schema migrations: six SQL files in this folder, embedded byte for byte. The pages
// build their own copy of the list from the same files, so these files are the one source of the
// schema; a migration that has been applied anywhere must never change (the journal keeps its
// checksum).
#include <string_view>
#include <vector>

#include "framework/services/sql_migrate.h"

namespace kelpa {

struct MigrationFile {
  std::int64_t version;
  std::string_view description;
  std::string_view file_name;  // in src/lib/migrations
  std::string_view sql;        // the embedded bytes of that file
};

// The six files in version order.
const std::vector<MigrationFile>& migration_files();

// The host's ordered migration list (`app_migrations`), optionally only up to `last_version`.
std::vector<fw::sql::Migration> app_migrations(std::int64_t last_version = 6);

}  // namespace kelpa
