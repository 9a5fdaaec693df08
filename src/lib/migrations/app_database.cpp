#include "migrations/app_database.h"

#include <sqlite3.h>

#include <filesystem>
#include <regex>
#include <stdexcept>

#include "migrations/migrations.h"

namespace kelpa {

const std::vector<std::string>& supporting_indexes() {
  static const std::vector<std::string> statements = {
      "CREATE INDEX IF NOT EXISTS idx_entities_parent_id_fk ON entities (parent_id)",
      "CREATE INDEX IF NOT EXISTS idx_entities_conflict_of_id_fk ON entities (conflict_of_id)",
      "CREATE INDEX IF NOT EXISTS idx_drawing_annotations_drawing_id_fk ON drawing_annotations (drawing_id)",
      "CREATE INDEX IF NOT EXISTS idx_entities_live_position ON entities (kind, position) WHERE is_deleted = 0",
      // What the start reads of a large vault, each without a pass over every note: the drawings'
      // ids, the pages of unpinned notes and of the archive by creation, and the empty notes that
      // never changed (the counts leave the untouched ones out).
      "CREATE INDEX IF NOT EXISTS idx_entities_drawing_ids ON entities (id) WHERE kind = 'drawing'",
      "CREATE INDEX IF NOT EXISTS idx_entities_live_created ON entities (kind, is_pinned, created_at) "
      "WHERE is_deleted = 0 AND is_conflict_copy = 0",
      "CREATE INDEX IF NOT EXISTS idx_entities_archive_created ON entities (kind, created_at) "
      "WHERE is_archived = 1 AND is_deleted = 0 AND is_conflict_copy = 0",
      // The trash's own index sorts the deletion time descending, so its rows of one time come in
      // ascending row order; the trash's pages go newest row first within a time, as this one does
      // walked backwards (a bulk delete gives thousands of notes the same time).
      "CREATE INDEX IF NOT EXISTS idx_entities_trash_deleted ON entities (kind, deleted_at) "
      "WHERE is_deleted = 1 AND is_conflict_copy = 0",
      // The keys a full-text search of a common word filters and orders the notes by, walked beside
      // its hits instead of looking each hit's row up in the table that holds the bodies. The kind
      // comes last: leading, it made the planner (which has no table statistics) prefer this index
      // to the id's for "kind = ? AND id IN (...)", walking every note of the kind.
      "CREATE INDEX IF NOT EXISTS idx_entities_note_keys ON entities "
      "(is_conflict_copy, is_deleted, is_archived, is_pinned, position, kind) WHERE kind = 'note'",
      // The keys of the notes place's order, for the first page of a short-word search: it puts
      // the place's notes in order by these alone before trying its patterns on them, and from the
      // table every row's keys would be read past its text (they come after the body).
      "CREATE INDEX IF NOT EXISTS idx_entities_note_place_created ON entities (is_archived, is_pinned, created_at) "
      "WHERE kind = 'note' AND is_deleted = 0 AND is_conflict_copy = 0",
      "CREATE INDEX IF NOT EXISTS idx_entities_empty_unchanged ON entities (kind, is_archived) "
      "WHERE is_deleted = 0 AND is_conflict_copy = 0 AND created_at = updated_at AND body IN ('', char(10))",
  };
  return statements;
}

bool is_backup_temp_file(const std::string& database_path, const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path t(target);
  // Only an absolute, already normal path: no "..", no "." and no doubled separators to resolve.
  if (!t.is_absolute() || t.lexically_normal() != t || target.find("//") != std::string::npos) return false;
  static const std::regex name(R"(backup-\d{4}-\d{2}-\d{2}\.tmp)");
  if (!std::regex_match(t.filename().string(), name)) return false;
  const fs::path backups = fs::path(database_path).parent_path() / "backups";
  return t.parent_path() == backups.lexically_normal();
}

fw::SqlServiceOptions app_sql_options(const std::string& db_url, std::int64_t last_version) {
  // The schema's full-text tables need the trigram tokenizer (SQLite 3.34); an older library
  // would fail every first load with an obscure error.
  if (sqlite3_libversion_number() < 3034000) {
    throw std::runtime_error(std::string("SQLite ") + sqlite3_libversion() +
                             " is too old for the notes database: 3.34 or newer is needed");
  }
  fw::SqlDatabaseConfig config;
  config.migrations = app_migrations(last_version);
  // The indexes need the final tables; a shortened list (test databases) leaves them out.
  if (last_version >= 6) config.after_migrations = supporting_indexes();
  config.vacuum_into = is_backup_temp_file;
  fw::SqlServiceOptions options;
  options.databases.emplace(db_url, std::move(config));
  return options;
}

}  // namespace kelpa
