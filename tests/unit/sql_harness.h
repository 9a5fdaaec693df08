#pragma once
// The program's database stack on a FakePlatform: the SQL service, the program's command
// dispatcher with the transaction bridge, its managed states, and the program's manifest (its
// grants). Requests go in the way a page sends them; answers come back through the main thread.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_identifier.h"
#include "app/manifest.h"
#include "app/states.h"
#include "commands/dispatcher.h"
#include "fake_platform.h"
#include "framework/core/app.h"
#include "framework/services/event_service.h"
#include "framework/services/sql_service.h"
#include "migrations/app_database.h"
#include "migrations/migrations.h"
#include "temp_home.h"
#include "transactions/transaction_registry.h"

namespace kelpa::sqltest {

using fw::Json;
namespace stdfs = std::filesystem;

struct Reply {
  bool ok = false;
  Json value;
  std::string error;
  std::string text;  // the answer exactly as it went to the page
};

inline std::ostream& operator<<(std::ostream& os, const Reply& r) { return os << r.text; }

class SqlHarness {
 public:
  explicit SqlHarness(fw::SqlServiceOptions options, TransactionOptions tx = {}) {
    record_app_identifier(kAppIdentifier);
    auto platform = std::make_unique<fwtest::FakePlatform>();
    platform_ = platform.get();
    registry_ = std::make_shared<TransactionRegistry>(tx);
    fw::AppBuilder builder(build_manifest(), fw::AssetTable{});
    builder.service(fw::make_sql_service(std::move(options)))
        .service(fw::make_event_service())
        .on_window_event(roll_back_transactions_of_gone_pages)
        .manage(registry_)
        .manage(std::make_shared<DbLoadFailure>())
        .commands(command_table());
    app_ = builder.build(std::move(platform));
  }

  fw::Application& app() { return *app_; }
  fwtest::FakePlatform& platform() { return *platform_; }
  TransactionRegistry& registry() { return *registry_; }

  // Sends a request; the slot holds the answer text once it arrived.
  std::shared_ptr<std::optional<std::string>> send(const std::string& command, Json args,
                                                   const std::string& window = "main") {
    auto slot = std::make_shared<std::optional<std::string>>();
    Json request = {{"id", ++next_id_}, {"cmd", command}, {"args", std::move(args)}};
    app_->handle_message(window, fw::dump_json(request), [slot](std::string text) {
      EXPECT_FALSE(slot->has_value()) << "answered twice";
      *slot = std::move(text);
    });
    return slot;
  }

  static Reply parse(const std::string& text) {
    Reply r;
    Json raw = Json::parse(text);
    r.ok = raw.at("ok").get<bool>();
    if (r.ok) {
      r.value = raw.at("value");
    } else {
      r.error = raw.at("error").get<std::string>();
    }
    // The answer without its request id, as the page reads it.
    raw.erase("id");
    r.text = fw::dump_json(raw);
    return r;
  }

  Reply wait(const std::shared_ptr<std::optional<std::string>>& slot,
             std::chrono::milliseconds timeout = fwtest::kHangGuard) {
    if (!platform_->pump_until([&] { return slot->has_value(); }, timeout)) {
      ADD_FAILURE() << "no answer";
      return Reply{false, nullptr, "<no answer>", "<no answer>"};
    }
    return parse(**slot);
  }

  Reply call(const std::string& command, Json args, const std::string& window = "main") {
    return wait(send(command, std::move(args), window));
  }

  Json value(const std::string& command, Json args, const std::string& window = "main") {
    Reply r = call(command, std::move(args), window);
    EXPECT_TRUE(r.ok) << command << ": " << r.error;
    return r.value;
  }

  std::string error(const std::string& command, Json args, const std::string& window = "main") {
    Reply r = call(command, std::move(args), window);
    EXPECT_FALSE(r.ok) << command << " answered " << r.text;
    return r.error;
  }

  // Runs queued main-thread tasks for a while (answers of requests nobody waits for).
  void pump(std::chrono::milliseconds how_long) {
    platform_->pump_until([] { return false; }, how_long);
  }

 private:
  fwtest::FakePlatform* platform_ = nullptr;
  std::shared_ptr<TransactionRegistry> registry_;
  std::unique_ptr<fw::Application> app_;
  int next_id_ = 0;
};

// A private folder with a database file path and its URL.
class DbFolder {
 public:
  DbFolder() : dir_(home_.root() / "data" / "com.kelpa.desktop") { stdfs::create_directories(dir_); }
  const stdfs::path& dir() const { return dir_; }
  stdfs::path file() const { return dir_ / "notes.db"; }
  std::string url() const { return std::string("sqlite:") + file().string(); }

 private:
  testing::TempHome home_;
  stdfs::path dir_;
};

// A bare SQLite connection for preparing fixtures and looking at results behind the service.
class RawDb {
 public:
  explicit RawDb(const stdfs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
    sqlite3_busy_timeout(db_, 5000);  // the service may be closing its connections meanwhile
    sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs a script; answers SQLite's error message, or "" when it went well.
  std::string exec(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    std::string out = rc == SQLITE_OK ? "" : (message ? message : "error");
    sqlite3_free(message);
    return out;
  }
  void ok(const std::string& sql) { EXPECT_EQ(exec(sql), "") << sql; }

  // The rows of a query, each as the text of its columns joined with "|" (NULL as "NULL").
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
      return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        if (i) row += "|";
        const auto* t = sqlite3_column_text(s, i);
        row += t ? reinterpret_cast<const char*>(t) : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(s);
    return out;
  }
  std::string one(const std::string& sql) {
    auto r = rows(sql);
    return r.empty() ? "<no row>" : r.front();
  }
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A small schema for bridge tests: one migration, no program tables.
inline fw::SqlServiceOptions tiny_options(const std::string& url) {
  fw::SqlDatabaseConfig config;
  config.migrations = {{1, "tiny",
                        "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE, n INTEGER);"
                        "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                        "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent (id));"
                        "CREATE TABLE counter (id INTEGER PRIMARY KEY, value INTEGER NOT NULL);"
                        "INSERT INTO counter (id, value) VALUES (1, 0);"}};
  config.vacuum_into = is_backup_temp_file;
  fw::SqlServiceOptions options;
  options.databases.emplace(url, std::move(config));
  return options;
}

}  // namespace kelpa::sqltest
