#include "migrations/migrations.h"

// Each SQL file goes into the binary as it is, through the assembler's .incbin. The compiler hands
// its include folders to the assembler, and `src/lib` is one of them, so "migrations/<file>" resolves
// to this folder. The build does not see this dependency: after changing a file, rebuild this one
// (the migrations test compares the embedded bytes with the files and would say so).
#define KELPA_EMBED_SQL(symbol, file)                                                                    \
  asm(".section .rodata\n"                                                                               \
      ".global " #symbol "_begin\n.hidden " #symbol                                                      \
      "_begin\n"                                                                                         \
      ".global " #symbol "_end\n.hidden " #symbol "_end\n" #symbol "_begin:\n.incbin \"migrations/" file \
      "\"\n" #symbol                                                                                     \
      "_end:\n"                                                                                          \
      ".byte 0\n.previous\n");                                                                           \
  extern "C" const char symbol##_begin[];                                                                \
  extern "C" const char symbol##_end[];

KELPA_EMBED_SQL(kelpa_migration_1, "0001_create_baseline_schema.sql")
KELPA_EMBED_SQL(kelpa_migration_2, "0002_sti_entities.sql")
KELPA_EMBED_SQL(kelpa_migration_3, "0003_backdrop_path_from_id.sql")
KELPA_EMBED_SQL(kelpa_migration_4, "0004_drawing_export_files.sql")
KELPA_EMBED_SQL(kelpa_migration_5, "0005_drawing_title_fts.sql")
KELPA_EMBED_SQL(kelpa_migration_6, "0006_saved_filter_sort_auto.sql")

namespace kelpa {
namespace {

std::string_view between(const char* begin, const char* end) {
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

const std::vector<MigrationFile>& migration_files() {
  static const std::vector<MigrationFile> files = {
      {1, "create_baseline_schema", "0001_create_baseline_schema.sql",
       between(kelpa_migration_1_begin, kelpa_migration_1_end)},
      {2, "sti_entities", "0002_sti_entities.sql", between(kelpa_migration_2_begin, kelpa_migration_2_end)},
      {3, "backdrop_path_from_id", "0003_backdrop_path_from_id.sql",
       between(kelpa_migration_3_begin, kelpa_migration_3_end)},
      {4, "drawing_export_files", "0004_drawing_export_files.sql",
       between(kelpa_migration_4_begin, kelpa_migration_4_end)},
      {5, "drawing_title_fts", "0005_drawing_title_fts.sql", between(kelpa_migration_5_begin, kelpa_migration_5_end)},
      {6, "saved_filter_sort_auto", "0006_saved_filter_sort_auto.sql",
       between(kelpa_migration_6_begin, kelpa_migration_6_end)},
  };
  return files;
}

std::vector<fw::sql::Migration> app_migrations(std::int64_t last_version) {
  std::vector<fw::sql::Migration> list;
  for (const auto& f : migration_files()) {
    if (f.version > last_version) break;
    list.push_back({f.version, std::string(f.description), std::string(f.sql)});
  }
  return list;
}

}  // namespace kelpa
