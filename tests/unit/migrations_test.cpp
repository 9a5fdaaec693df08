// The six migrations: the embedded files, their checksums and statement counts, the final schema
// and its rules, older databases with rows loaded through the SQL service, the self-checks that
// stop a migration, and the journal's refusals.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>

#include "framework/services/sql_connection.h"
#include "framework/services/sql_migrate.h"
#include "framework/services/sql_sha384.h"
#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

std::string slurp(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The statements of a script, split where SQLite sees a complete statement.
std::vector<std::string> statements(std::string_view sql) {
  std::vector<std::string> out;
  std::string current;
  for (char c : sql) {
    current += c;
    if (c == ';' && sqlite3_complete(current.c_str())) {
      out.push_back(current);
      current.clear();
    }
  }
  return out;
}

// Brings a new database file to `version` with the first migrations, outside the service.
void migrate_to(const stdfs::path& file, std::int64_t version) {
  auto conn = fw::sql::Connection::open(file.string(), {});
  fw::sql::apply_migrations(*conn, app_migrations(version));
}

TEST(MigrationFiles, AreEmbeddedByteForByteWithPinnedChecksums) {
  struct Pinned {
    std::int64_t version;
    const char* description;
    std::size_t statements;
    const char* sha384;
  } pinned[] = {
      {1, "create_baseline_schema", 49,
       "ca3b02ad3639b1cc9bc929f258f231da04f732ba360d636a6eba2c32a79a5c7a8d9b8466dc47e4018199b11bea27cd71"},
      {2, "sti_entities", 58,
       "447abaacd82b0f88994ee49b0b519e699fba42079fc17ced7917218090ad125b5adff99ea52c310967976de211d38d42"},
      {3, "backdrop_path_from_id", 42,
       "cc0ebe07ddcd3f8b8a0496c333e57b90b9844397f40e82b1d352db6ed24584f481c2ee35aa7051501473e8db2ca9cf48"},
      {4, "drawing_export_files", 1,
       "32e16baf14390cf579b522e14744b8188924b04b8fabc44604b7036943e3339af74c491b4d68a7f3e8991366b72b444b"},
      {5, "drawing_title_fts", 3,
       "cead3b04da3cf4e3f123e446db50fe7c0439272335380960560adcc8305f77621ed0bd1bf3f7cf86c11523fec656574b"},
      {6, "saved_filter_sort_auto", 1,
       "02dd3d8a1b16fb7bf339c35525715b1c784fb94ab18914327b765ccc4a70b99f392bc583a2dd264b0fb5728447c10e0f"},
  };
  const auto& files = migration_files();
  ASSERT_EQ(files.size(), std::size(pinned));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& f = files[i];
    SCOPED_TRACE(std::string(f.file_name));
    EXPECT_EQ(f.version, pinned[i].version);
    EXPECT_EQ(f.description, pinned[i].description);
    // An applied migration whose text changed fails every later load: the digest is pinned.
    EXPECT_EQ(fw::sql::to_hex(fw::sql::sha384(f.sql)), pinned[i].sha384);
    EXPECT_EQ(f.sql.find('\r'), std::string_view::npos);
    EXPECT_EQ(f.sql, slurp(stdfs::path(KELPA_SOURCE_DIR) / "src" / "lib" / "migrations" / std::string(f.file_name)))
        << "the embedded text differs from the file: rebuild src/lib/migrations/migrations.cpp";
    const auto parts = statements(f.sql);
    EXPECT_EQ(parts.size(), pinned[i].statements);
    std::string joined;
    for (const auto& p : parts) joined += p;
    EXPECT_EQ(joined + "\n", std::string(f.sql)) << "text after the last statement";
  }
  // The host's first migration also seeds the schema version; it is the one statement the pages'
  // copy of the list leaves out.
  EXPECT_EQ(statements(files[0].sql)[2], "\nINSERT INTO meta (key, value) VALUES ('schema_version', '1');");
  EXPECT_EQ(app_migrations().size(), 6u);
  EXPECT_EQ(app_migrations(2).back().version, 2);
}

// --- loading through the service ------------------------------------------------------------------

class Migrations : public ::testing::Test {
 protected:
  SqlHarness& harness() {
    if (!harness_) harness_ = std::make_unique<SqlHarness>(app_sql_options(folder_.url()));
    return *harness_;
  }
  Reply load() { return harness().call("sql.load", {{"db", folder_.url()}}); }

  DbFolder folder_;
  std::unique_ptr<SqlHarness> harness_;
};

TEST_F(Migrations, AnEmptyDatabaseGetsTheWholeSchema) {
  EXPECT_EQ(load().text, R"({"ok":true,"value":")" + folder_.url() + R"("})");
  RawDb db(folder_.file());
  EXPECT_EQ(db.rows("SELECT key, value FROM meta ORDER BY rowid"),
            (std::vector<std::string>{"local_seq_counter|0", "schema_version|1", "sti_v2_unpinned_archived_notes|0",
                                      "sti_v2_unpinned_archived_drawings|0", "backdrop_v3_flag_without_path|0",
                                      "backdrop_v3_path_without_flag|0"}));
  std::vector<std::string> journal;
  for (const auto& f : migration_files()) {
    journal.push_back(std::to_string(f.version) + "|" + std::string(f.description) + "|1|" +
                      fw::sql::to_hex(fw::sql::sha384(f.sql)));
  }
  EXPECT_EQ(db.rows("SELECT version, description, success, lower(hex(checksum)) FROM _migrations ORDER BY version"),
            journal);
  EXPECT_EQ(db.one("SELECT count(*) FROM _migrations WHERE execution_time < 0"), "0");

  auto names = [&](const char* type) {
    auto rows =
        db.rows(std::string("SELECT name FROM sqlite_master WHERE type = '") + type +
                "' AND name NOT LIKE 'sqlite_%' AND NOT (type = 'table' AND name GLOB '*_fts_*') ORDER BY name");
    return std::set<std::string>(rows.begin(), rows.end());
  };
  EXPECT_EQ(names("table"),
            (std::set<std::string>{"_migrations", "color_names", "drawing_annotations", "drawing_annotations_fts",
                                   "drawing_export_files", "entities", "entities_drawing_fts", "entities_note_fts",
                                   "entities_task_fts", "entity_tags", "meta", "note_links", "pinned_colors",
                                   "saved_filter_colors", "saved_filter_tags", "saved_filters", "sync_state", "tags"}));
  EXPECT_EQ(names("index"),
            (std::set<std::string>{
                "idx_entities_kind_archived_updated", "idx_entities_trash", "idx_entities_pinned_position",
                "idx_entities_parent", "idx_entities_color", "idx_entities_note_title", "idx_entities_task_done",
                "idx_entity_tags_tag_id", "idx_note_links_source", "idx_note_links_target", "idx_note_links_title_raw",
                "idx_drawing_annotations_drawing", "idx_tags_name_active", "idx_tags_pinned",
                "idx_saved_filters_pinned", "idx_pinned_colors_position",
                // the supporting indexes, ensured after migrating
                "idx_entities_parent_id_fk", "idx_entities_conflict_of_id_fk", "idx_drawing_annotations_drawing_id_fk",
                "idx_entities_live_position", "idx_entities_drawing_ids", "idx_entities_live_created",
                "idx_entities_archive_created", "idx_entities_trash_deleted", "idx_entities_note_keys",
                "idx_entities_note_place_created", "idx_entities_empty_unchanged"}));
  EXPECT_EQ(names("trigger"), (std::set<std::string>{"entities_note_fts_ad", "entities_task_fts_ad",
                                                     "entities_drawing_fts_ad", "drawing_annotations_fts_ad"}));
  EXPECT_EQ(names("view"), std::set<std::string>{});
  // The final column order of entities.
  EXPECT_EQ(db.one("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('entities') ORDER BY cid)"),
            "id,kind,title,body,content_type,color,parent_id,is_pinned,is_archived,archived_at,t_is_done,done_at,"
            "is_deleted,deleted_at,position,is_conflict_copy,conflict_of_id,created_at,updated_at,device_id,"
            "local_seq,ext,d_has_backdrop,d_background,d_width,d_height,d_scale_json,d_origin");
  EXPECT_EQ(db.one("PRAGMA foreign_key_check"), "<no row>");
  EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
}

// A version-1 database as an earlier build left it: every table family with rows.
const char* kVersion1Rows = R"sql(
UPDATE meta SET value = '42' WHERE key = 'local_seq_counter';
INSERT INTO notes (id, title, content, is_pinned, is_archived, created_at, updated_at, device_id, local_seq) VALUES
  ('n1', 'First', 'First body text', 0, 0, 1000, 1100, 'dev-a', 1),
  ('n2', 'Both', 'pinned and archived', 1, 1, 1001, 1101, 'dev-a', 2),
  ('n3', 'Third', 'gone to the trash', 0, 0, 1002, 1102, 'dev-b', 3);
UPDATE notes SET is_deleted = 1, deleted_at = 5000 WHERE id = 'n3';
INSERT INTO tasks (id, note_id, text, is_done, created_at, updated_at, device_id, local_seq) VALUES
  ('t1', 'n1', 'attached task', 1, 2000, 2100, 'dev-a', 4),
  ('t2', NULL, 'loose task', 0, 2001, 2101, 'dev-b', 5);
INSERT INTO drawings (id, title, is_screenshot, backdrop_path, width, height, note_id, is_pinned, is_archived,
                      created_at, updated_at, device_id, local_seq, origin) VALUES
  ('d1', 'Capture', 1, '/home/u/.local/share/com.kelpa.desktop/drawings/d1.png', 640, 480, 'n1', 0, 0,
   3000, 3100, 'dev-a', 6, 'capture'),
  ('d2', 'Sketch', 0, NULL, 100, 50, NULL, 1, 1, 3001, 3101, 'dev-a', 7, 'blank');
INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('g1', 'work', 1, 1, 'dev-a', 8);
INSERT INTO note_tags (note_id, tag_id, created_at, updated_at, device_id, local_seq)
  VALUES ('n1', 'g1', 1, 1, 'd', 9);
INSERT INTO task_tags (task_id, tag_id, created_at, updated_at, device_id, local_seq)
  VALUES ('t1', 'g1', 1, 1, 'd', 10);
INSERT INTO drawing_tags (drawing_id, tag_id, created_at, updated_at, device_id, local_seq)
  VALUES ('d1', 'g1', 1, 1, 'd', 11);
INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) VALUES
  ('n1', 'n3', 'Third', 1), ('n1', NULL, 'Missing', 2);
INSERT INTO notes_fts (rowid, note_id, title, content) SELECT rowid, id, title, content FROM notes;
INSERT INTO tasks_fts (rowid, task_id, text) SELECT rowid, id, text FROM tasks;
INSERT INTO drawing_annotations (id, drawing_id, type, geometry, text, z, created_at, updated_at, device_id, local_seq)
  VALUES ('a1', 'd1', 'text', '{"x":1}', 'hello there', 1, 1, 1, 'dev-a', 12);
INSERT INTO drawing_annotations_fts (rowid, annotation_id, drawing_id, text)
  SELECT rowid, id, drawing_id, text FROM drawing_annotations;
INSERT INTO saved_filters (id, name, sort_by, sort_direction, created_at, updated_at, device_id, local_seq) VALUES
  ('f1', 'newest', 'created_at', 'desc', 1, 1, 'dev-a', 13),
  ('f2', 'oldest', 'created_at', 'asc', 1, 1, 'dev-a', 14),
  ('f3', 'title', 'title', 'desc', 1, 1, 'dev-a', 15);
)sql";

TEST_F(Migrations, AVersion1DatabaseWithRowsIsCarriedOver) {
  migrate_to(folder_.file(), 1);
  {
    RawDb v1(folder_.file());
    v1.ok(kVersion1Rows);
  }
  ASSERT_TRUE(load().ok);
  RawDb db(folder_.file());
  EXPECT_EQ(
      db.rows("SELECT id, kind, is_pinned, is_archived, is_deleted, deleted_at, parent_id, t_is_done, "
              "d_has_backdrop, d_origin, local_seq FROM entities ORDER BY rowid"),
      (std::vector<std::string>{"n1|note|0|0|0|NULL|NULL|NULL|NULL|NULL|1", "n2|note|0|1|0|NULL|NULL|NULL|NULL|NULL|2",
                                "n3|note|0|0|1|5000|NULL|NULL|NULL|NULL|3", "t1|task|0|0|0|NULL|n1|1|NULL|NULL|4",
                                "t2|task|0|0|0|NULL|NULL|0|NULL|NULL|5", "d1|drawing|0|0|0|NULL|n1|NULL|1|capture|6",
                                "d2|drawing|0|1|0|NULL|NULL|NULL|0|blank|7"}));
  EXPECT_EQ(db.one("SELECT body FROM entities WHERE id = 't1'"), "attached task");
  EXPECT_EQ(db.rows("SELECT key, value FROM meta WHERE key LIKE 'sti_%' OR key LIKE 'backdrop_%' OR key = "
                    "'local_seq_counter' ORDER BY key"),
            (std::vector<std::string>{"backdrop_v3_flag_without_path|0", "backdrop_v3_path_without_flag|0",
                                      "local_seq_counter|42", "sti_v2_unpinned_archived_drawings|1",
                                      "sti_v2_unpinned_archived_notes|1"}));
  EXPECT_EQ(db.rows("SELECT entity_id, tag_id FROM entity_tags ORDER BY entity_id"),
            (std::vector<std::string>{"d1|g1", "n1|g1", "t1|g1"}));
  EXPECT_EQ(db.rows("SELECT source_note_id, target_note_id, target_title_raw FROM note_links ORDER BY rowid"),
            (std::vector<std::string>{"n1|n3|Third", "n1|NULL|Missing"}));
  // Full-text rows keep the rowids of their entities and still find them.
  EXPECT_EQ(db.one("SELECT count(*) FROM entities_note_fts f JOIN entities e ON e.rowid = f.rowid AND e.id = "
                   "f.entity_id"),
            "3");
  EXPECT_EQ(db.rows("SELECT entity_id FROM entities_note_fts WHERE entities_note_fts MATCH 'body'"),
            (std::vector<std::string>{"n1"}));
  EXPECT_EQ(db.rows("SELECT entity_id FROM entities_task_fts WHERE entities_task_fts MATCH 'loose'"),
            (std::vector<std::string>{"t2"}));
  EXPECT_EQ(db.rows("SELECT entity_id, title FROM entities_drawing_fts ORDER BY rowid"),
            (std::vector<std::string>{"d1|Capture", "d2|Sketch"}));
  EXPECT_EQ(db.rows("SELECT annotation_id FROM drawing_annotations_fts f JOIN drawing_annotations a ON a.rowid = "
                    "f.rowid AND a.id = f.annotation_id WHERE drawing_annotations_fts MATCH 'there'"),
            (std::vector<std::string>{"a1"}));
  EXPECT_EQ(db.rows("SELECT id, sort_by FROM saved_filters ORDER BY id"),
            (std::vector<std::string>{"f1|auto", "f2|created_at", "f3|title"}));
  EXPECT_EQ(db.one("SELECT count(*) FROM _migrations WHERE success = 1"), "6");
  EXPECT_EQ(db.one("PRAGMA foreign_key_check"), "<no row>");
}

TEST_F(Migrations, ASelfCheckThatFailsLeavesTheDatabaseAsItWas) {
  struct Case {
    const char* what;
    const char* damage;
    const char* error_part;
  } cases[] = {
      {"a task whose ext is no JSON", "UPDATE tasks SET ext = 'not json' WHERE id = 't2'",
       "CHECK constraint failed: p1_source_ext_is_valid_json"},
      {"a full-text row whose note is gone",
       "INSERT INTO notes_fts (rowid, note_id, title, content) VALUES (99, 'gone', 'x', 'y')",
       "CHECK constraint failed: a10_entity_fts_documents_and_rowids"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DbFolder folder;
    migrate_to(folder.file(), 1);
    const char* kSources =
        "SELECT 'n', id, title, content, is_pinned, is_archived, ext FROM notes UNION ALL "
        "SELECT 't', id, note_id, text, is_done, is_pinned, ext FROM tasks UNION ALL "
        "SELECT 'd', id, title, backdrop_path, is_pinned, is_archived, ext FROM drawings";
    std::vector<std::string> before;
    {
      RawDb v1(folder.file());
      v1.ok(kVersion1Rows);
      v1.ok(c.damage);
      before = v1.rows(kSources);
    }
    SqlHarness h(app_sql_options(folder.url()));
    const std::string error = h.error("sql.load", {{"db", folder.url()}});
    EXPECT_NE(error.find("while executing migration 2 (sti_entities): error returned from database: "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    RawDb db(folder.file());
    EXPECT_EQ(db.rows(kSources), before);
    EXPECT_EQ(db.one("SELECT count(*) FROM notes WHERE is_pinned = 1 AND is_archived = 1"), "1");
    EXPECT_EQ(db.one("SELECT count(*) FROM sqlite_master WHERE name = 'entities'"), "0");
    EXPECT_EQ(db.one("SELECT max(version) FROM _migrations"), "1");
    // Not loaded: statements are refused rather than run on a half-migrated database.
    EXPECT_EQ(h.error("sql.select", {{"db", folder.url()}, {"query", "SELECT 1"}}),
              "database not loaded: " + folder.url());
  }
}

TEST_F(Migrations, BackdropPathsBecomeOneFlag) {
  struct Case {
    const char* what;
    int is_screenshot;
    const char* path;  // nullptr: NULL
    const char* error_part;
    const char* has_backdrop;
    const char* counters;  // flag without path | path without flag
  } cases[] = {
      {"a path with backslashes", 1, "C:\\Users\\u\\AppData\\Local\\com.kelpa.desktop\\drawings\\dX.png", nullptr, "1",
       "0|0"},
      {"a path with slashes", 1, "/home/u/.local/share/com.kelpa.desktop/drawings/dX.png", nullptr, "1", "0|0"},
      {"a flagged screenshot without a path", 1, "", nullptr, "1", "1|0"},
      {"a path without the flag", 0, "/x/dX.png", nullptr, "0", "0|1"},
      {"no backdrop at all", 0, nullptr, nullptr, "0", "0|0"},
      {"a path naming another file", 1, "/home/u/drawings/other.png",
       "CHECK constraint failed: p1_backdrop_path_is_derived_from_id", nullptr, nullptr},
      {"a path that only ends in the id", 1, "/home/u/drawings/xdX.png",
       "CHECK constraint failed: p1_backdrop_path_is_derived_from_id", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DbFolder folder;
    migrate_to(folder.file(), 2);
    {
      RawDb v2(folder.file());
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(v2.handle(),
                         "INSERT INTO entities (id, kind, title, created_at, updated_at, device_id, local_seq, "
                         "d_is_screenshot, d_backdrop_path, d_background, d_width, d_height, d_origin) VALUES "
                         "('dX', 'drawing', 'T', 1, 1, 'd', 1, ?, ?, 'default', 10, 10, 'capture')",
                         -1, &s, nullptr);
      sqlite3_bind_int(s, 1, c.is_screenshot);
      if (c.path) sqlite3_bind_text(s, 2, c.path, -1, SQLITE_TRANSIENT);
      EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(v2.handle());
      sqlite3_finalize(s);
    }
    SqlHarness h(app_sql_options(folder.url()));
    Reply r = h.call("sql.load", {{"db", folder.url()}});
    RawDb db(folder.file());
    if (c.error_part) {
      EXPECT_NE(r.error.find("while executing migration 3 (backdrop_path_from_id)"), std::string::npos) << r.error;
      EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
      EXPECT_EQ(db.one("SELECT max(version) FROM _migrations"), "2");
      EXPECT_EQ(db.one("SELECT d_backdrop_path FROM entities"), c.path);
      continue;
    }
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(db.one("SELECT d_has_backdrop FROM entities WHERE id = 'dX'"), c.has_backdrop);
    EXPECT_EQ(db.one("SELECT group_concat(value, '|') FROM (SELECT value FROM meta WHERE key IN "
                     "('backdrop_v3_flag_without_path', 'backdrop_v3_path_without_flag') ORDER BY key)"),
              c.counters);
  }
}

TEST_F(Migrations, RowidsOfEntitiesSurviveTheRebuild) {
  migrate_to(folder_.file(), 2);
  {
    RawDb v2(folder_.file());
    // Rowids with gaps, and full-text rows tied to them.
    v2.ok(
        "INSERT INTO entities (rowid, id, kind, title, body, created_at, updated_at, device_id, local_seq) "
        "VALUES (5, 'a', 'note', 'A', 'alpha', 1, 1, 'd', 1), (9, 'b', 'note', 'B', 'beta', 1, 1, 'd', 2);"
        "INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities;"
        "INSERT INTO entities (rowid, id, kind, body, t_is_done, parent_id, created_at, updated_at, device_id, "
        "local_seq) VALUES (12, 't', 'task', 'do', 0, 'b', 1, 1, 'd', 3);"
        "INSERT INTO note_links (rowid, source_note_id, target_note_id, target_title_raw, created_at) VALUES "
        "(40, 'a', 'b', 'B', 1)");
  }
  ASSERT_TRUE(load().ok);
  RawDb db(folder_.file());
  EXPECT_EQ(db.rows("SELECT e.rowid, e.id FROM entities_note_fts f JOIN entities e ON e.rowid = f.rowid ORDER BY 1"),
            (std::vector<std::string>{"5|a", "9|b"}));
  EXPECT_EQ(db.one("SELECT rowid || ':' || parent_id FROM entities WHERE id = 't'"), "12:b");
  EXPECT_EQ(db.one("SELECT rowid FROM note_links"), "40");
}

TEST_F(Migrations, TheSchemaKeepsItsRules) {
  ASSERT_TRUE(load().ok);
  RawDb db(folder_.file());
  const std::string note = "INSERT INTO entities (id, kind, title, created_at, updated_at, device_id, local_seq";
  db.ok(note + ") VALUES ('n', 'note', 'N', 1, 1, 'd', 1)");
  db.ok(note + ", is_pinned) VALUES ('p', 'note', 'P', 1, 1, 'd', 1, 1)");
  db.ok("INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('g', 'work', 1, 1, 'd', 1)");
  struct Case {
    const char* what;
    std::string sql;
    const char* error;  // SQLite's message; "" when accepted
  } cases[] = {
      {"a task without its done flag",
       "INSERT INTO entities (id, kind, body, created_at, updated_at, device_id, local_seq) VALUES ('t', 'task', "
       "'x', 1, 1, 'd', 1)",
       "CHECK constraint failed: entities_task_flag"},
      {"a note with a done flag", note + ", t_is_done) VALUES ('x', 'note', 'X', 1, 1, 'd', 1, 0)",
       "CHECK constraint failed: entities_task_flag"},
      {"a note with a parent", note + ", parent_id) VALUES ('x', 'note', 'X', 1, 1, 'd', 1, 'n')",
       "CHECK constraint failed: entities_note_has_no_parent"},
      {"archiving a pinned row", "UPDATE entities SET is_archived = 1 WHERE id = 'p'",
       "CHECK constraint failed: entities_pinned_not_archived"},
      {"an archive time without the flag", "UPDATE entities SET archived_at = 5 WHERE id = 'n'",
       "CHECK constraint failed: entities_archived_stamp"},
      {"trash without its time", "UPDATE entities SET is_deleted = 1 WHERE id = 'n'",
       "CHECK constraint failed: entities_trash_pair"},
      {"a drawing without its origin",
       note + ", d_has_backdrop, d_background, d_width, d_height) VALUES ('x', 'drawing', 'X', 1, 1, 'd', 1, 0, "
              "'default', 1, 1)",
       "CHECK constraint failed: entities_drawing_fields_present"},
      {"a note with a drawing width", note + ", d_width) VALUES ('x', 'note', 'X', 1, 1, 'd', 1, 10)",
       "CHECK constraint failed: entities_drawing_fields_absent"},
      {"ext that is no JSON", "UPDATE entities SET ext = 'not json' WHERE id = 'n'",
       "CHECK constraint failed: entities_ext_json"},
      {"a kind nobody knows", note + ") VALUES ('x', 'memo', 'X', 1, 1, 'd', 1)",
       "CHECK constraint failed: entities_kind_known"},
      {"two live tags of one name",
       "INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq) VALUES ('g2', 'work', 1, 1, 'd', 1)",
       "UNIQUE constraint failed: tags.name"},
      {"a deleted tag of a live tag's name",
       "INSERT INTO tags (id, name, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at) VALUES "
       "('g3', 'work', 1, 1, 'd', 1, 1, 9)",
       ""},
      {"one export file name claimed twice in a folder",
       "INSERT INTO drawing_export_files (drawing_id, folder, file_name) VALUES ('n', 'f', 'a.png'), ('p', 'f', "
       "'a.png')",
       "UNIQUE constraint failed: drawing_export_files.folder, drawing_export_files.file_name"},
      {"a second sync state row", "INSERT INTO sync_state (id) VALUES (1), (2)", "CHECK constraint failed: id = 1"},
      {"a tag link to no entity",
       "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES ('none', "
       "'g', 1, 1, 'd', 1)",
       "FOREIGN KEY constraint failed"},
  };
  for (const auto& c : cases) {
    const std::string got = db.exec("SAVEPOINT s; " + c.sql + "; RELEASE s");
    if (!got.empty()) db.exec("ROLLBACK TO s; RELEASE s");
    EXPECT_EQ(got, c.error) << c.what;
  }

  // A note deleted for good takes its full-text row and links along and detaches what it held.
  db.ok(
      "INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities "
      "WHERE id = 'n';"
      "INSERT INTO entities (id, kind, body, t_is_done, parent_id, created_at, updated_at, device_id, local_seq) "
      "VALUES ('t', 'task', 'x', 0, 'n', 1, 1, 'd', 1);"
      "INSERT INTO note_links (source_note_id, target_note_id, target_title_raw, created_at) VALUES ('p', 'n', "
      "'N', 1);"
      "INSERT INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) VALUES ('n', "
      "'g', 1, 1, 'd', 1);"
      "DELETE FROM entities WHERE id = 'n'");
  EXPECT_EQ(db.one("SELECT count(*) FROM entities_note_fts"), "0");
  EXPECT_EQ(db.one("SELECT count(*) FROM note_links"), "0");
  EXPECT_EQ(db.one("SELECT count(*) FROM entity_tags"), "0");
  EXPECT_EQ(db.one("SELECT quote(parent_id) FROM entities WHERE id = 't'"), "NULL");
}

TEST_F(Migrations, ALaterLoadAppliesNothing) {
  ASSERT_TRUE(load().ok);
  RawDb db(folder_.file());
  const auto journal = db.rows("SELECT version, installed_on, execution_time FROM _migrations ORDER BY version");
  db.ok("INSERT INTO meta (key, value) VALUES ('marker', 'kept')");
  // Again in this process, from another window, and in a new process.
  EXPECT_TRUE(harness().call("sql.load", {{"db", folder_.url()}}, "note-1").ok);
  harness_.reset();
  EXPECT_TRUE(load().ok);
  EXPECT_EQ(db.rows("SELECT version, installed_on, execution_time FROM _migrations ORDER BY version"), journal);
  EXPECT_EQ(db.one("SELECT value FROM meta WHERE key = 'marker'"), "kept");
}

TEST_F(Migrations, TheJournalMustMatchTheList) {
  struct Case {
    const char* what;
    const char* change;
    std::string error;
  } cases[] = {
      {"a changed checksum", "UPDATE _migrations SET checksum = X'00' WHERE version = 3",
       "migration 3 was previously applied but has been modified"},
      {"a version the list lacks",
       "INSERT INTO _migrations (version, description, success, checksum, execution_time) VALUES (7, 'later', 1, "
       "X'00', 1)",
       "migration 7 was previously applied but is missing in the resolved migrations"},
      {"an unfinished migration", "UPDATE _migrations SET success = 0 WHERE version = 6",
       "migration 6 is recorded as unfinished in the migration journal (success is false): the database may be "
       "partly migrated; put it right by hand, then remove that journal row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DbFolder folder;
    migrate_to(folder.file(), 6);
    RawDb(folder.file()).ok(c.change);
    SqlHarness h(app_sql_options(folder.url()));
    EXPECT_EQ(h.error("sql.load", {{"db", folder.url()}}), c.error);
    // Every later load fails the same way until the journal is put right.
    EXPECT_EQ(h.error("sql.load", {{"db", folder.url()}}), c.error);
  }
}

}  // namespace
}  // namespace kelpa::sqltest
