// The SQL service as pages call it: which databases load, concurrent and failed loads, the shape
// of its answers, the grants, VACUUM INTO, and how plain statements share the pool with
// transactions.
#include <gtest/gtest.h>

#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

class SqlService : public ::testing::Test {
 protected:
  SqlHarness& h() {
    if (!harness_) harness_ = std::make_unique<SqlHarness>(tiny_options(folder_.url()));
    return *harness_;
  }
  void make(fw::SqlServiceOptions options, TransactionOptions tx = {}) {
    harness_ = std::make_unique<SqlHarness>(std::move(options), tx);
  }
  Json load_args() const { return {{"db", folder_.url()}}; }
  Json stmt(const std::string& query, Json values = Json::array()) const {
    return {{"db", folder_.url()}, {"query", query}, {"values", std::move(values)}};
  }

  DbFolder folder_;
  std::unique_ptr<SqlHarness> harness_;
};

TEST_F(SqlService, LoadsOnlyTheDatabasesTheProgramRegistered) {
  const std::string other = "sqlite:" + (folder_.dir() / "other.db").string();
  EXPECT_EQ(h().error("sql.load", {{"db", other}}),
            "refusing to load " + other + ": not a database of this application");
  EXPECT_EQ(h().error("sql.load", {{"db", "sqlite:notes.db"}}),
            "refusing to load sqlite:notes.db: not a database of this application");
  EXPECT_EQ(h().error("sql.load", Json::object()),
            "invalid args `db` for command `sql.load`: command sql.load missing required key db");
  EXPECT_FALSE(stdfs::exists(folder_.dir() / "other.db"));
  EXPECT_EQ(h().value("sql.load", load_args()), folder_.url());

  // A registered URL that is not "sqlite:" and an absolute path never opens anything.
  make(tiny_options("sqlite:relative.db"));
  EXPECT_EQ(h().error("sql.load", {{"db", "sqlite:relative.db"}}),
            "invalid database URL sqlite:relative.db: expected \"sqlite:\" followed by an absolute path");
  // A missing folder is not created: the load fails and says why.
  const std::string missing = "sqlite:" + (folder_.dir() / "no-such-folder" / "notes.db").string();
  make(tiny_options(missing));
  EXPECT_NE(h().error("sql.load", {{"db", missing}}).find("unable to open database file"), std::string::npos);
  EXPECT_FALSE(stdfs::exists(folder_.dir() / "no-such-folder"));
}

TEST_F(SqlService, LoadsAtTheSameTimeShareOneMigrationRun) {
  std::vector<std::shared_ptr<std::optional<std::string>>> slots;
  for (const char* window : {"main", "note-1", "drawing-2", "main"})
    slots.push_back(h().send("sql.load", load_args(), window));
  for (auto& s : slots) EXPECT_EQ(h().wait(s).value, folder_.url());
  RawDb db(folder_.file());
  EXPECT_EQ(db.one("SELECT count(*) FROM _migrations"), "1");
  EXPECT_EQ(db.one("SELECT count(*) FROM counter"), "1");
}

TEST_F(SqlService, AFailedLoadTriesItsMigrationsAgainAndNeverOpensWithoutThem) {
  fw::SqlDatabaseConfig config;
  config.migrations = {{1, "fine", "CREATE TABLE a (x);"}, {2, "broken", "CREATE TABLE b (x); SELECT no_such_fn();"}};
  fw::SqlServiceOptions options;
  options.databases.emplace(folder_.url(), config);
  make(options);
  const std::string error =
      "while executing migration 2 (broken): error returned from database: (code: 1) no such function: no_such_fn";
  EXPECT_EQ(h().error("sql.load", load_args()), error);
  EXPECT_EQ(h().error("sql.load", load_args()), error);
  EXPECT_EQ(h().error("sql.select", stmt("SELECT 1")), "database not loaded: " + folder_.url());
  EXPECT_EQ(h().error("begin_transaction", load_args()), "database not loaded: " + folder_.url());
  RawDb db(folder_.file());
  EXPECT_EQ(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (std::vector<std::string>{"_migrations", "a"}));
}

TEST_F(SqlService, AnswersInThePagesShapes) {
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  EXPECT_EQ(h().call("sql.execute", stmt("INSERT INTO t (name, n) VALUES (?, ?)", {"a", 1})).text,
            R"({"ok":true,"value":{"rowsAffected":1,"lastInsertId":1}})");
  EXPECT_EQ(h().call("sql.execute", stmt("UPDATE t SET n = 2 WHERE name = 'none'")).text,
            R"({"ok":true,"value":{"rowsAffected":0,"lastInsertId":1}})");
  // Values may be left out; rows keep their column order.
  EXPECT_EQ(h().call("sql.select", {{"db", folder_.url()}, {"query", "SELECT n, name, id FROM t"}}).text,
            R"({"ok":true,"value":[{"n":1,"name":"a","id":1}]})");
  EXPECT_EQ(h().call("sql.select", stmt("SELECT n FROM t WHERE name = ?", Json::array({nullptr}))).text,
            R"({"ok":true,"value":[]})");

  struct Case {
    Json args;
    std::string error;
  } errors[] = {
      {stmt("INSERT INTO t (name) VALUES ('a')"),
       "error returned from database: (code: 2067) UNIQUE constraint failed: t.name"},
      {stmt("SELECT * FROM nowhere"), "error returned from database: (code: 1) no such table: nowhere"},
      {stmt("BEGIN"),
       "transaction statements cannot run on their own: BEGIN, COMMIT, ROLLBACK and savepoints belong in a host "
       "transaction (begin_transaction)"},
      {{{"db", folder_.url()}, {"query", "SELECT 1"}, {"values", "a"}},
       "invalid args `values` for command `sql.execute`: expected an array, found string \"a\""},
      {{{"db", folder_.url()}},
       "invalid args `query` for command `sql.execute`: command sql.execute missing required key query"},
      {{{"db", "sqlite:/elsewhere.db"}, {"query", "SELECT 1"}}, "database not loaded: sqlite:/elsewhere.db"},
  };
  for (const auto& c : errors) EXPECT_EQ(h().error("sql.execute", c.args), c.error) << fw::dump_json(c.args);
}

TEST_F(SqlService, EveryWindowKindMayUseItButNoPageMayCloseIt) {
  for (const char* window : {"main", "capture", "note-abc", "drawing-xyz"}) {
    EXPECT_TRUE(h().call("sql.load", load_args(), window).ok) << window;
    EXPECT_TRUE(h().call("sql.select", stmt("SELECT 1"), window).ok) << window;
    EXPECT_TRUE(h().call("sql.execute", stmt("UPDATE counter SET value = value"), window).ok) << window;
    EXPECT_EQ(h().error("sql.close", load_args(), window), "Command sql.close not allowed by ACL") << window;
  }
  EXPECT_EQ(h().error("sql.load", load_args(), "notes"), "Command sql.load not allowed by ACL");
  EXPECT_EQ(h().error("sql.load", load_args(), ""), "Command sql.load not allowed by ACL");
}

TEST_F(SqlService, VacuumWritesOnlyTheDailyBackupsTemporaryFile) {
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  h().value("sql.execute", stmt("INSERT INTO t (name) VALUES ('kept')"));
  const stdfs::path backups = folder_.dir() / "backups";
  stdfs::create_directories(backups);
  const std::string target = (backups / "backup-2026-03-07.tmp").string();
  EXPECT_TRUE(h().call("sql.execute", stmt("VACUUM INTO ?", {target})).ok);
  EXPECT_EQ(RawDb(target).one("SELECT name FROM t"), "kept");

  const std::string elsewhere = (folder_.dir() / "copy.db").string();
  EXPECT_EQ(h().error("sql.execute", stmt("VACUUM INTO ?", {elsewhere})),
            "error returned from database: (code: 23) authorization denied: VACUUM INTO may write only the "
            "application's temporary backup file, not " +
                elsewhere);
  EXPECT_EQ(h().error("sql.execute", stmt("ATTACH ? AS other", {elsewhere})),
            "error returned from database: (code: 23) not authorized: ATTACH is not allowed");
  EXPECT_FALSE(stdfs::exists(elsewhere));
}

TEST_F(SqlService, PlainStatementsShareTheConnectionsAndWaitForTheWriter) {
  auto options = tiny_options(folder_.url());
  options.max_connections = 2;
  options.acquire_timeout = std::chrono::milliseconds(300);
  make(options);
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);

  // Many statements at once run on at most two connections.
  std::vector<std::shared_ptr<std::optional<std::string>>> slots;
  for (int i = 0; i < 12; ++i) slots.push_back(h().send("sql.select", stmt("SELECT ? AS i", {i})));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(h().wait(slots[i]).value, Json::parse("[{\"i\":" + std::to_string(i) + "}]"));
  auto db = h().app().states().try_get<fw::sql::DbInstances>()->find(folder_.url());
  EXPECT_LE(db->connection_count(), 2u);

  // A plain write while a transaction holds the write lock waits for its commit.
  const auto id = h().value("begin_transaction", load_args());
  h().value("execute_in_transaction",
            {{"id", id}, {"sql", "INSERT INTO t (name) VALUES ('tx')"}, {"values", Json::array()}});
  auto plain = h().send("sql.execute", stmt("INSERT INTO t (name) VALUES ('plain')"));
  h().pump(std::chrono::milliseconds(100));
  EXPECT_FALSE(plain->has_value());
  h().value("commit_transaction", {{"id", id}});
  EXPECT_TRUE(h().wait(plain).ok);
}

TEST_F(SqlService, AStatementWaitsForAConnectionOnlyUntilThePoolsTimeOut) {
  auto options = tiny_options(folder_.url());
  options.max_connections = 1;
  options.acquire_timeout = std::chrono::milliseconds(200);
  make(options);
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  const auto id = h().value("begin_transaction", load_args());  // holds the only connection
  EXPECT_EQ(h().error("sql.select", stmt("SELECT 1")), "pool timed out while waiting for an open connection");
  h().value("commit_transaction", {{"id", id}});
  EXPECT_TRUE(h().call("sql.select", stmt("SELECT 1")).ok);
}

}  // namespace
}  // namespace kelpa::sqltest
