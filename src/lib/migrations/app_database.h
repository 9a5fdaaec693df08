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

// Indexes the schema lacks for the program's own statements, ensured after migrating: plain
// indexes on foreign-key columns that have only partial ones (without them SQLite scans whole
// tables on every permanent delete), and the live rows of a kind by position (the position of a
// new note or task is one step past the largest, which would otherwise read every note). They are
// no schema version of their own, so the journal and the schema version stay as they are.
const std::vector<std::string>& supporting_indexes();

// Whether `target` is the daily backup's temporary file: "backup-YYYY-MM-DD.tmp" directly in the
// folder "backups" beside the database file (an absolute path, nothing to resolve).
bool is_backup_temp_file(const std::string& database_path, const std::string& target);

}  // namespace kelpa
