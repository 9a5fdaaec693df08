#pragma once
// Schema migrations of a database and their journal. A program registers its ordered list of
// upward migrations for a database URL; the SQL service applies the pending ones at the first
// successful load of that URL in the process, each in its own transaction, and records every
// applied one in the journal table (kJournalTable) of the same file.
#include <cstdint>
#include <string>
#include <vector>

#include "sql_connection.h"

namespace kelpa::fw::sql {

// The journal: version BIGINT PRIMARY KEY, description, installed_on, success, checksum (the
// SHA-384 digest of the SQL text), execution_time (nanoseconds; -1 while the migration's
// transaction runs).
inline constexpr const char* kJournalTable = "_migrations";

struct Migration {
  std::int64_t version = 0;
  std::string description;
  std::string sql;  // one script of several statements
};

// Checks the journal against `list` and applies the migrations it lacks, in version order, on a
// connection outside any transaction. Answers the versions applied now. Throws SqlError with one
// line that names the migration: an unfinished journal row, a journal version the list lacks, a
// changed checksum, or the database error that rolled a migration back (migrations applied
// before it in this call stay applied).
std::vector<std::int64_t> apply_migrations(Connection& conn, std::vector<Migration> list);

}  // namespace kelpa::fw::sql
