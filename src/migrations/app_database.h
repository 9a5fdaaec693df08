#pragma once
// The program's database as the SQL service opens it: its migrations bound to the database URL,
// the plain indexes it keeps beside the schema, and the one file VACUUM INTO may write.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/services/sql_service.h"

namespace kelpa {

// The SQL service's settings for the database at `db_url` (the one URL it loads), with the
// migrations up to `last_version`.
fw::SqlServiceOptions app_sql_options(const std::string& db_url, std::int64_t last_version = 6);

// Foreign keys whose referencing columns have only partial indexes make SQLite scan whole tables
// on every permanent delete. These plain indexes are ensured after migrating; they are no schema
// version of their own, so the journal and the schema version stay as they are.
const std::vector<std::string>& foreign_key_indexes();

// Whether `target` is the daily backup's temporary file: "backup-YYYY-MM-DD.tmp" directly in the
// folder "backups" beside the database file (an absolute path, nothing to resolve).
bool is_backup_temp_file(const std::string& database_path, const std::string& target);

}  // namespace kelpa
