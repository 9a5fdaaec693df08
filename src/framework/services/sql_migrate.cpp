/*
 * Brings a database up to a given list of migrations and records each one in a journal table of
 * the same database. The journal is read first and held against the list, and a mismatch throws
 * SqlError. Migrations not yet in the journal then run in ascending version order, each in a
 * transaction of its own that also writes its journal row, so the two land or vanish together.
 */
#include "sql_migrate.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "sql_sha384.h"

namespace kelpa::fw::sql {
namespace {

// A statement about the journal: "{J}" stands for the journal's name.
std::string journal_sql(std::string text) { return text.replace(text.find("{J}"), 3, kJournalTable); }

std::string label(const Migration& m) { return std::to_string(m.version) + " (" + m.description + ")"; }

}  // namespace

std::vector<std::int64_t> apply_migrations(Connection& conn, std::vector<Migration> list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const Migration& a, const Migration& b) { return a.version < b.version; });
  // Equal versions are neighbours after the sort, so comparing each entry with the one before it
  // finds a duplicate; an empty list passes.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i].version == list[i - 1].version) {
      throw SqlError("the migration list holds version " + std::to_string(list[i].version) + " twice");
    }
  }

  conn.run_script(
      journal_sql("CREATE TABLE IF NOT EXISTS {J} (version BIGINT PRIMARY KEY, description TEXT NOT NULL, installed_on "
                  "TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, success BOOLEAN NOT NULL, checksum BLOB NOT NULL, "
                  "execution_time BIGINT NOT NULL)"));
  // hex() is needed because a BLOB column would reach the JSON rows as null.
  const Json rows =
      conn.select(journal_sql("SELECT version, success, hex(checksum) AS checksum FROM {J} ORDER BY version"),
                  Json::array(), Context::Plain);

  std::map<std::int64_t, std::string> applied;  // version -> hex checksum
  for (const Json& r : rows) {
    const std::int64_t version = r["version"].is_number_integer() ? r["version"].get<std::int64_t>() : 0;
    if (!r["success"].is_number_integer() || r["success"].get<std::int64_t>() != 1) {
      throw SqlError("migration " + std::to_string(version) +
                     " is recorded as unfinished in the migration journal (success is false): the database may "
                     "be partly migrated; put it right by hand, then remove that journal row");
    }
    std::string hex = r["checksum"].is_string() ? r["checksum"].get<std::string>() : "";
    // SQLite's hex() gives upper-case digits and the comparison with to_hex() below is exact, so
    // AB12 becomes ab12 here.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    applied[version] = hex;
  }
  for (const auto& entry : applied) {
    const std::int64_t version = entry.first;
    const bool known = std::any_of(list.begin(), list.end(), [&](const Migration& m) { return m.version == version; });
    if (!known) {
      throw SqlError("migration " + std::to_string(version) +
                     " was previously applied but is missing in the resolved migrations");
    }
  }

  std::vector<std::int64_t> done;
  for (const Migration& m : list) {
    const std::string digest = sha384(m.sql);
    // Only the version's presence counts, not the highest one applied: with 1 and 3 in the journal
    // and 1, 2, 3 in the list, 2 still runs.
    if (auto it = applied.find(m.version); it != applied.end()) {
      if (it->second != to_hex(digest)) {
        throw SqlError("migration " + std::to_string(m.version) + " was previously applied but has been modified");
      }
      continue;
    }
    const auto started = std::chrono::steady_clock::now();
    try {
      conn.run_script("BEGIN IMMEDIATE");
      conn.run_script(m.sql);
      // The digest is written as a blob literal: values bind as text, and it is our own hex.
      conn.execute(journal_sql("INSERT INTO {J} (version, description, success, checksum, execution_time) "
                               "VALUES (?, ?, ?, X'" +
                               to_hex(digest) + "', -1)"),
                   Json::array({m.version, m.description, true}), Context::InTransaction);
      conn.run_script("COMMIT");
    } catch (const SqlError& e) {
      // Takes back the script and its journal row, so the next call tries this version again;
      // migrations committed earlier in the loop stay.
      conn.roll_back_quietly();
      throw SqlError("while executing migration " + label(m) + ": " + e.what());
    }
    const auto nanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
    // Runs after COMMIT so that the time includes it. If this update fails, the row keeps -1, and
    // the next call still skips the migration because it compares only the checksum.
    conn.execute(journal_sql("UPDATE {J} SET execution_time = ? WHERE version = ?"),
                 Json::array({static_cast<std::int64_t>(nanos), m.version}), Context::Plain);
    done.push_back(m.version);
  }
  return done;
}

}  // namespace kelpa::fw::sql
