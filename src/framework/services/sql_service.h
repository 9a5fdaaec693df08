#pragma once
// The SQL service: "sql.load", "sql.execute", "sql.select" and "sql.close" on SQLite databases that
// the program registered by URL ("sqlite:" followed by the absolute path of the file).
//
//   sql.load    {db}                 -> db       opens the database; the first successful load of a
//                                                 URL in the process applies its pending migrations
//                                                 and then its `after_migrations` statements
//   sql.execute {db, query, values?, supersede?} -> {"rowsAffected", "lastInsertId"}
//   sql.select  {db, query, values?, supersede?} -> [row objects, keys in column order]
//   sql.close   {db?}                -> true when a loaded database was closed (all without db)
//
// One statement per call; `values` bind positionally (see bind_json_value). Only the registered
// URLs load. Statements run on the database's own connection workers, never on the general worker
// pool; one that writes waits for the write turn (sql_pool.h). A statement is stopped when its
// page is gone (reloaded, navigated, window closed), and when the same page sends a newer
// statement with the same `supersede` key (a text the page chooses per purpose, such as its notes
// search): it then fails with "the statement was stopped: " and the reason (sql_running.h). Pages
// may read but not set the connections' pragmas. The loaded databases are also a managed state
// (DbInstances) for the program's own transaction commands.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/app.h"
#include "sql_migrate.h"
#include "sql_pool.h"

namespace kelpa::fw {

struct SqlDatabaseConfig {
  // Applied at the first successful load of the URL in the process (then forgotten). A load that
  // fails keeps them, so a later load tries them again rather than opening an unmigrated database.
  std::vector<sql::Migration> migrations;
  // Idempotent statements run after migrating, at the first successful load in each process.
  std::vector<std::string> after_migrations;
  // Which files VACUUM INTO may write (see ConnectionOptions); unset: none.
  std::function<bool(const std::string& database_path, const std::string& target)> vacuum_into;
};

struct SqlServiceOptions {
  std::map<std::string, SqlDatabaseConfig> databases;  // by URL; no other URL loads
  unsigned max_connections = 10;
  std::chrono::milliseconds acquire_timeout{30000};
  std::chrono::milliseconds busy_timeout{5000};
  // The pool frees its connections' cached pages after they have all been idle this long.
  std::chrono::milliseconds release_idle_after{2000};
  // How the disk is looked at when the engine calls a file malformed; unset: the real looks.
  std::shared_ptr<sql::DiskProbe> disk_probe;
};

inline constexpr const char* kSqlUrlScheme = "sqlite:";

std::unique_ptr<Service> make_sql_service(SqlServiceOptions options);

}  // namespace kelpa::fw
