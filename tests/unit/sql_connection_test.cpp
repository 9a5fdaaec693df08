// One connection of the SQL service: its settings, value binding and row conversion, what one call
// may hold, the changed-row count, the authorizer's ATTACH, VACUUM INTO and PRAGMA rules, and
// statements stopped through their flag.
#include "framework/services/sql_connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/services/sql_sha384.h"
#include "migrations/app_database.h"
#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

using fw::sql::Connection;
using fw::sql::Context;
using fw::sql::SqlError;

// Fixture for the connection tests: each test gets its own fixture object, so its own folder_ and
// a freshly opened conn_. Tests that need other options open a second Connection themselves, on
// the same file or on another one in the folder.
class SqlConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::sql::ConnectionOptions options;
    options.busy_timeout = std::chrono::milliseconds(1234);
    // Decides which target files VACUUM INTO may write. The tests that race a link or go through
    // an alias open their own connection with another rule here.
    options.vacuum_into = is_backup_temp_file;
    conn_ = Connection::open(folder_.file().string(), options);
  }

  // Runs one statement and turns its outcome into text, so that a test can search the message.
  // Success gives the marker "<no error>", which no expected error part matches. An exception of
  // another type than SqlError is not caught and fails the test.
  std::string error_of(std::string_view sql, Context context = Context::Plain, Json values = Json::array()) {
    try {
      conn_->execute(sql, values, context);
    } catch (const SqlError& e) {
      return e.what();
    }
    return "<no error>";
  }

  // Declared before conn_, so it is destroyed after it: the connection is closed while the folder
  // object still exists. Keep this order.
  DbFolder folder_;
  std::unique_ptr<Connection> conn_;
};

TEST_F(SqlConnection, OpensWithTheSettingsTheSchemaNeeds) {
  const Json row = conn_->select(
      "SELECT journal_mode, synchronous, foreign_keys, trusted_schema, timeout FROM pragma_journal_mode, "
      "pragma_synchronous, pragma_foreign_keys, pragma_trusted_schema, pragma_busy_timeout",
      Json::array(), Context::Plain)[0];
  EXPECT_EQ(row, Json::parse(R"({"journal_mode": "wal", "synchronous": 2, "foreign_keys": 1, "trusted_schema": 1,
                                 "timeout": 1234})"));
  // Starts at -1 so that a call that fails to fill it in cannot pass for "on". The -1 handed to
  // sqlite3_db_config asks for the current state without changing it.
  int defensive = -1;
  sqlite3_db_config(conn_->handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
  EXPECT_EQ(defensive, 1);
  // The schema's CHECK constraints call json_valid; that works only with a trusted schema.
  conn_->run_script("CREATE TABLE j (ext TEXT CHECK (json_valid(ext)))");
  conn_->execute("INSERT INTO j (ext) VALUES ('{}')", Json::array(), Context::Plain);
  EXPECT_NE(error_of("INSERT INTO j (ext) VALUES ('not json')").find("CHECK constraint failed"), std::string::npos);
}

// The JSON kind picks the SQLite type, not the numeric value: 3 binds as an integer, 3.0 as a
// real. Integers keep their exact value up to 9223372036854775807; one more no longer fits 64
// signed bits and becomes a real. Booleans become 1 and 0, while arrays and objects are bound as
// their compact JSON text.
TEST_F(SqlConnection, BindsJsonValuesByKind) {
  struct Case {
    const char* value;
    const char* type;
    const char* stored;  // quote() of what was bound
  } cases[] = {
      {"null", "null", "NULL"},
      {"true", "integer", "1"},
      {"false", "integer", "0"},
      {"3", "integer", "3"},
      {"-9223372036854775808", "integer", "-9223372036854775808"},
      {"9223372036854775807", "integer", "9223372036854775807"},
      {"9223372036854775808", "real", "9.2233720368547758078e+18"},
      {"3.0", "real", "3.0"},
      {"1.5", "real", "1.5"},
      {"1e2", "real", "100.0"},
      {"\"text\"", "text", "'text'"},
      {"\"\"", "text", "''"},
      {R"(["a", 1])", "text", R"('["a",1]')"},
      {R"({"k": [true, null]})", "text", R"('{"k":[true,null]}')"},
  };
  for (const auto& c : cases) {
    Json values = Json::array({Json::parse(c.value)});
    // ?1 stands twice for the one bound value. typeof and quote run inside SQLite, so the test
    // sees what was really bound, not what the row conversion makes of it afterwards.
    const Json row = conn_->select("SELECT typeof(?1) AS type, quote(?1) AS stored", values, Context::Plain)[0];
    EXPECT_EQ(row["type"], c.type) << c.value;
    EXPECT_EQ(row["stored"], c.stored) << c.value;
  }
}

TEST_F(SqlConnection, ConvertsRowsInColumnOrder) {
  // 9e999 is too large for a double and becomes infinity. JSON has no form for infinities or
  // blobs, so both come back as null, just like a real NULL.
  const Json rows =
      conn_->select("SELECT 7 AS i, 1.5 AS r, 'é' AS t, NULL AS n, x'00ff' AS b, 9e999 AS inf, -9e999 AS ninf",
                    Json::array(), Context::Plain);
  // Comparing the dumped text also checks the order of the keys.
  EXPECT_EQ(fw::dump_json(rows), R"([{"i":7,"r":1.5,"t":"é","n":null,"b":null,"inf":null,"ninf":null}])");
  // Two columns of one name: the later value is kept.
  EXPECT_EQ(fw::dump_json(conn_->select("SELECT 1 AS a, 2 AS a", Json::array(), Context::Plain)), R"([{"a":2}])");
  // No rows give an empty array, not null.
  EXPECT_EQ(conn_->select("SELECT 1 WHERE 0", Json::array(), Context::Plain), Json::array());
}

// The text written row by row reads as the same rows as the tree's text, whatever the values hold.
TEST_F(SqlConnection, RowsAsTextReadAsTheTree) {
  // Each statement aims at one difficulty: number limits, characters that JSON must escape, bytes
  // that are not UTF-8 (0xff, and a three-byte character cut after two), a repeated column name,
  // no rows, and many rows. The last one repeats 'x' k times in row k, about 45,000 characters in
  // all.
  const char* statements[] = {
      "SELECT 7 AS i, -9223372036854775807 - 1 AS min, 1.5 AS r, 0.1 AS tenth, 1e300 AS big, 9e999 AS inf, NULL AS n, "
      "x'00ff' AS b",
      R"(SELECT 'é ёж 😀' AS t, 'a"b\c' AS quoted, char(9, 10, 13, 8, 12, 1, 31, 127) AS controls, '' AS empty)",
      "SELECT CAST(x'61ff62' AS TEXT) AS broken, CAST(x'e282' AS TEXT) AS cut",
      "SELECT 1 AS a, 2 AS a",
      "SELECT 1 WHERE 0",
      "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 300) "
      "SELECT k, printf('%.*c', k, 'x') AS text FROM n",
  };
  for (const char* sql : statements) {
    const std::string text = conn_->select_text(sql, Json::array(), Context::Plain);
    // Both sides are parsed before they are compared, so the two writers may spell a number or an
    // escape differently as long as the values agree.
    EXPECT_EQ(Json::parse(text), Json::parse(fw::dump_json(conn_->select(sql, Json::array(), Context::Plain)))) << sql;
  }
  // The loop above compares values only; here the exact text is fixed, with its key order and
  // without blanks.
  EXPECT_EQ(conn_->select_text("SELECT 7 AS i, 'é' AS t, NULL AS n", Json::array(), Context::Plain),
            R"([{"i":7,"t":"é","n":null}])");
  EXPECT_EQ(conn_->select_text("SELECT 1 WHERE 0", Json::array(), Context::Plain), "[]");
}

TEST_F(SqlConnection, CountsOnlyRowsTheStatementChanged) {
  conn_->run_script("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
  auto run = [&](const char* sql) { return conn_->execute(sql, Json::array(), Context::Plain).to_json(); };
  // The text is compared, so the names and order of the two result fields are part of what is
  // checked.
  EXPECT_EQ(fw::dump_json(run("INSERT INTO t (v) VALUES ('a')")), R"({"rowsAffected":1,"lastInsertId":1})");
  // One statement with two rows: rowsAffected counts both, and lastInsertId is that of the last
  // row, 3.
  EXPECT_EQ(fw::dump_json(run("INSERT INTO t (v) VALUES ('b'), ('c')")), R"({"rowsAffected":2,"lastInsertId":3})");
  // Statements that change nothing answer 0, though SQLite keeps the count of the last change.
  EXPECT_EQ(run("UPDATE t SET v = 'x' WHERE id = 99"), Json::parse(R"({"rowsAffected":0,"lastInsertId":3})"));
  // Changes all three rows, so that SQLite's own counter stands at 3 when CREATE TABLE follows. An
  // answer taken straight from that counter would then not be 0.
  run("UPDATE t SET v = 'y'");
  EXPECT_EQ(run("CREATE TABLE u (x)")["rowsAffected"], 0);
  // Removes rows 2 and 3. This leaves the counter at 2 before the SELECT, and one row for the last
  // DELETE to count.
  run("DELETE FROM t WHERE id > 1");
  EXPECT_EQ(run("SELECT * FROM t")["rowsAffected"], 0);
  EXPECT_EQ(run("DELETE FROM t")["rowsAffected"], 1);
}

// The same kind of statement gets another message depending on the context passed with it. What
// follows the first statement counts as a second one even when it does not parse, as in "SELECT 1;
// garbage".
TEST_F(SqlConnection, RefusesWhatOneCallMayNotHold) {
  struct Case {
    const char* sql;
    Context context;
    const char* error_part;
  } cases[] = {
      {"", Context::Plain, "the SQL text holds no statement"},
      {"  -- only a comment", Context::Plain, "the SQL text holds no statement"},
      {"SELECT 1; SELECT 2", Context::Plain, "more than one statement"},
      {"SELECT 1; garbage", Context::Plain, "more than one statement"},
      {"SELEC 1", Context::Plain, "syntax error"},
      {"BEGIN", Context::Plain, "transaction statements cannot run on their own"},
      {"COMMIT", Context::Plain, "transaction statements cannot run on their own"},
      {"SAVEPOINT s", Context::Plain, "transaction statements cannot run on their own"},
      {"ROLLBACK", Context::InTransaction, "cannot run inside a host transaction"},
      {"END", Context::InTransaction, "cannot run inside a host transaction"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(error_of(c.sql, c.context).find(c.error_part), std::string::npos) << "[" << c.sql << "]";
  }
  // Trailing blanks, semicolons and comments are no second statement.
  EXPECT_EQ(conn_->select("SELECT 1 AS one;  -- done\n", Json::array(), Context::Plain), Json::parse(R"([{"one":1}])"));
  // Too many values for the statement's parameters.
  EXPECT_NE(error_of("SELECT ?", Context::Plain, Json::array({1, 2})).find("column index out of range"),
            std::string::npos);
}

TEST_F(SqlConnection, PagesReadButNeverSetTheConnectionsPragmas) {
  conn_->run_script(
      "CREATE TABLE parent (id INTEGER PRIMARY KEY); CREATE TABLE child (p INTEGER REFERENCES parent (id));");
  const std::string denied = "(code: 23) not authorized: PRAGMA ";
  struct Case {
    const char* sql;
    Context context;
    const char* error_part;  // "" when it runs
  } cases[] = {
      {"PRAGMA foreign_keys = OFF", Context::Plain, "PRAGMA foreign_keys cannot be set by a statement"},
      {"PRAGMA foreign_keys = OFF", Context::InTransaction, "PRAGMA foreign_keys cannot be set"},
      {"PRAGMA main.synchronous = OFF", Context::Plain, "PRAGMA synchronous cannot be set"},
      {"pragma Synchronous(0)", Context::InTransaction, "PRAGMA Synchronous cannot be set"},
      {"PRAGMA journal_mode = DELETE", Context::Plain, "PRAGMA journal_mode cannot be set"},
      {"PRAGMA ignore_check_constraints = ON", Context::Plain, "PRAGMA ignore_check_constraints cannot be set"},
      {"PRAGMA trusted_schema = OFF", Context::Plain, "PRAGMA trusted_schema cannot be set"},
      {"PRAGMA busy_timeout = 0", Context::Plain, "PRAGMA busy_timeout cannot be set"},
      {"PRAGMA defer_foreign_keys = ON", Context::Plain, "lasts for a transaction"},
      {"PRAGMA defer_foreign_keys = ON", Context::InTransaction, ""},
      {"PRAGMA foreign_keys", Context::Plain, ""},
      {"PRAGMA journal_mode", Context::Plain, ""},
      {"PRAGMA foreign_key_check", Context::Plain, ""},
      {"PRAGMA foreign_key_check(child)", Context::Plain, ""},
      {"PRAGMA table_info(child)", Context::Plain, ""},
      {"PRAGMA integrity_check(5)", Context::Plain, ""},
      {"SELECT name FROM pragma_table_info('child')", Context::Plain, ""},
  };
  for (const auto& c : cases) {
    // The context only tells the connection what to assume, so a real transaction is opened around
    // the case. It goes through run_script because execute refuses BEGIN and ROLLBACK. The
    // rollback also ends the effect of defer_foreign_keys, so it does not reach later cases.
    if (c.context == Context::InTransaction) conn_->run_script("BEGIN");
    const std::string error = error_of(c.sql, c.context);
    if (c.context == Context::InTransaction) conn_->run_script("ROLLBACK");
    // The empty part needs its own branch: searching for "" succeeds in any string, so the check
    // below would accept an error too.
    if (std::string(c.error_part).empty()) {
      EXPECT_EQ(error, "<no error>") << c.sql;
    } else {
      EXPECT_NE(error.find(c.error_part), std::string::npos) << c.sql << ": " << error;
    }
  }
  EXPECT_NE(error_of("PRAGMA foreign_keys = OFF").find(denied), std::string::npos);
  // The settings are still the host's, and its own scripts may change them.
  const auto setting = [&](const char* pragma) {
    return conn_->select(std::string("PRAGMA ") + pragma, Json::array(), Context::Plain)[0].begin().value();
  };
  EXPECT_EQ(setting("foreign_keys"), 1);
  EXPECT_EQ(setting("synchronous"), 2);
  EXPECT_EQ(setting("journal_mode"), "wal");
  // Shows that the setting is in force and not merely reported: there is no parent row 7.
  EXPECT_NE(error_of("INSERT INTO child (p) VALUES (7)").find("FOREIGN KEY constraint failed"), std::string::npos);
  // run_script is the host's own path and is not held to the rule for statements, so this setting
  // takes effect.
  conn_->run_script("PRAGMA cache_size = -4000");
  EXPECT_EQ(setting("cache_size"), -4000);
}

TEST_F(SqlConnection, AStatementStopsWhenItsFlagIsSet) {
  // Counts to 300 million, which takes far longer than the 50 milliseconds before the flag is set.
  const std::string slow =
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300000000) SELECT count(*) AS n FROM c";
  fw::sql::StopFlag flag;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    flag.stop("the test said so");
    // The first reason stays: the message expected below names "the test said so", not this one.
    flag.stop("a later reason");
  });
  try {
    conn_->select(slow, Json::array(), Context::Plain, &flag);
    // Records the failure without leaving the function, so the thread is still joined below.
    // Destroying a thread that has not been joined would end the whole test program.
    ADD_FAILURE() << "the statement ran to its end";
  } catch (const SqlError& e) {
    EXPECT_STREQ(e.what(), "the statement was stopped: the test said so");
  }
  stopper.join();
  // A flag set before the start stops at once; the connection serves the next statement as usual.
  EXPECT_THROW(conn_->execute("CREATE TABLE never (a)", Json::array(), Context::Plain, &flag), SqlError);
  // The table is missing, so the stopped statement had no effect.
  EXPECT_EQ(
      conn_->select("SELECT count(*) AS n FROM sqlite_master WHERE name = 'never'", Json::array(), Context::Plain),
      Json::parse(R"([{"n":0}])"));
  // Passing a flag that nobody sets changes nothing about the result.
  fw::sql::StopFlag unset;
  EXPECT_EQ(conn_->select("SELECT 2 AS two", Json::array(), Context::Plain, &unset), Json::parse(R"([{"two":2}])"));
}

TEST_F(SqlConnection, AttachesOnlyForVacuumIntoTheBackupFile) {
  conn_->run_script("CREATE TABLE t (v); INSERT INTO t VALUES (1)");
  const stdfs::path backups = folder_.dir() / "backups";
  stdfs::create_directories(backups);
  const std::string allowed = (backups / "backup-2026-03-07.tmp").string();

  // The second case names the very file that VACUUM INTO may write, and is still refused because a
  // plain ATTACH is not allowed for any of these paths. The others fail on the folder, the ending
  // or a ".." in the path. The path is tried both as a bound value and as a literal.
  struct Case {
    std::string sql;
    Json values;
  } refused[] = {
      {"ATTACH ? AS other", Json::array({(folder_.dir() / "other.db").string()})},
      {"ATTACH '" + allowed + "' AS other", Json::array()},
      {"VACUUM INTO ?", Json::array({(folder_.dir() / "copy.db").string()})},
      {"VACUUM INTO ?", Json::array({(backups / "backup-2026-03-07.db").string()})},
      {"VACUUM INTO ?", Json::array({(backups / ".." / "backup-2026-03-07.tmp").string()})},
      {"VACUUM INTO '" + (folder_.dir() / "x.tmp").string() + "'", Json::array()},
  };
  for (const auto& c : refused) {
    const std::string e = error_of(c.sql, Context::Plain, c.values);
    // Code 23 is SQLITE_AUTH, so the refusal comes from the authorizer and not from a failed file
    // operation.
    EXPECT_NE(e.find("(code: 23)"), std::string::npos) << c.sql << " " << fw::dump_json(c.values) << ": " << e;
  }
  // The refusal comes before SQLite creates the file, so nothing is left on disk.
  EXPECT_FALSE(stdfs::exists(folder_.dir() / "copy.db"));
  EXPECT_FALSE(stdfs::exists(folder_.dir() / "other.db"));

  conn_->execute("VACUUM INTO ?", Json::array({allowed}), Context::Plain);
  // Opens the copy by itself and reads the row back, which shows that it is a complete database.
  RawDb copy(allowed);
  EXPECT_EQ(copy.one("SELECT v FROM t"), "1");
  // A plain VACUUM (which attaches a temporary file of its own) still works.
  conn_->execute("VACUUM", Json::array(), Context::Plain);
}

TEST_F(SqlConnection, VacuumIntoNeverWritesThroughALink) {
  conn_->run_script("CREATE TABLE t (v); INSERT INTO t VALUES (1)");
  const stdfs::path backups = folder_.dir() / "backups";
  const stdfs::path outside = folder_.dir() / "outside";
  stdfs::create_directories(backups);
  stdfs::create_directories(outside);
  // Left empty because SQLite lets VACUUM INTO write to an existing file only if it is empty. With
  // content, SQLite itself would refuse, and the case would say nothing about links.
  std::ofstream(outside / "empty.db").flush();
  // The name passes is_backup_temp_file, so the link is the one thing left to refuse.
  const stdfs::path allowed = backups / "backup-2026-03-07.tmp";

  // A link at the allowed name, seen when the statement attaches its output.
  struct Case {
    const char* what;
    // A relative target is resolved from the folder that holds the link, so
    // "../outside/relative.db" seen from backups lands in outside.
    stdfs::path target;
  } cases[] = {
      {"a dangling link out of the data folder", outside / "copy.db"},
      {"a link to an empty file outside", outside / "empty.db"},
      {"a relative dangling link", "../outside/relative.db"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stdfs::create_symlink(c.target, allowed);
    EXPECT_EQ(error_of("VACUUM INTO ?", Context::Plain, Json::array({allowed.string()})),
              "error returned from database: (code: 23) authorization denied: VACUUM INTO will not write through a "
              "symbolic link: " +
                  allowed.string());
    // Removes the link itself, not its target, and frees the name: create_symlink throws if the
    // name is taken.
    stdfs::remove(allowed);
  }

  // A link planted after that look, just before SQLite opens the file: the open itself refuses it.
  fw::sql::ConnectionOptions racing;
  // The rule is called while the statement is being authorized, after the connection has looked
  // for a link. Planting the link here hits the gap between that look and the open, and the answer
  // still allows the target.
  racing.vacuum_into = [&](const std::string& db, const std::string& target) {
    stdfs::create_symlink(outside / "raced.db", target);
    return is_backup_temp_file(db, target);
  };
  auto raced = Connection::open(folder_.file().string(), racing);
  // Does the work of error_of, which is tied to conn_, for the second connection.
  const std::string e = [&] {
    try {
      raced->execute("VACUUM INTO ?", Json::array({allowed.string()}), Context::Plain);
    } catch (const SqlError& err) {
      return std::string(err.what());
    }
    return std::string("<no error>");
  }();
  // Code 14 is SQLITE_CANTOPEN, not the 23 of the cases above: the authorizer let the statement
  // through and the open failed.
  EXPECT_NE(e.find("(code: 14)"), std::string::npos) << e;
  // The link is still a link, so it was neither followed nor replaced by a file.
  EXPECT_TRUE(stdfs::is_symlink(allowed));
  stdfs::remove(allowed);

  // Checked once for all cases: none of the link targets was created, and the file that already
  // existed is still empty.
  EXPECT_FALSE(stdfs::exists(outside / "copy.db"));
  EXPECT_FALSE(stdfs::exists(outside / "relative.db"));
  EXPECT_FALSE(stdfs::exists(outside / "raced.db"));
  EXPECT_EQ(stdfs::file_size(outside / "empty.db"), 0u);

  // Links in the folders of the name are resolved as before: the copy lands in the real folder.
  stdfs::create_directory_symlink(backups, folder_.dir() / "backups-alias");
  fw::sql::ConnectionOptions by_name;
  // Looks at the file name alone, so that a path through backups-alias is accepted and the test
  // reaches the handling of links in folders.
  by_name.vacuum_into = [](const std::string&, const std::string& target) {
    return stdfs::path(target).filename() == "backup-2026-03-07.tmp";
  };
  auto aliased = Connection::open(folder_.file().string(), by_name);
  aliased->execute("VACUUM INTO ?", Json::array({(folder_.dir() / "backups-alias" / "backup-2026-03-07.tmp").string()}),
                   Context::Plain);
  // Opened by its path in the real folder, not through the alias. The link of that name was
  // removed above, so a database found here is the new copy.
  RawDb copy(allowed.string());
  EXPECT_EQ(copy.one("SELECT v FROM t"), "1");
}

// The rule judges the spelling of the two paths. "../backups/", "./" and a doubled slash would all
// lead to the right folder but are refused, as are a month of one digit, a deeper folder, a
// relative path and an empty one.
TEST_F(SqlConnection, BackupTargetRule) {
  const std::string db = "/home/u/.local/share/com.kelpa.desktop/notes.db";
  const std::string dir = "/home/u/.local/share/com.kelpa.desktop/backups/";
  struct Case {
    std::string target;
    bool allowed;
  } cases[] = {
      {dir + "backup-2026-03-07.tmp", true},
      {dir + "backup-2026-03-07.db", false},
      {dir + "backup-2026-3-07.tmp", false},
      {dir + "notes.tmp", false},
      {dir + "sub/backup-2026-03-07.tmp", false},
      {dir + "../backups/backup-2026-03-07.tmp", false},
      {dir + "./backup-2026-03-07.tmp", false},
      {"/home/u/.local/share/com.kelpa.desktop//backups/backup-2026-03-07.tmp", false},
      {"/tmp/backups/backup-2026-03-07.tmp", false},
      {"backups/backup-2026-03-07.tmp", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_backup_temp_file(db, c.target), c.allowed) << c.target;
}

TEST_F(SqlConnection, CachedStatementsSurviveSchemaChangesAndEviction) {
  fw::sql::ConnectionOptions options;
  // Two places for the three statements of the loop below, so at least one of them has to be
  // prepared again as the rounds go on.
  options.statement_cache = 2;
  auto small = Connection::open((folder_.dir() / "small.db").string(), options);
  small->run_script("CREATE TABLE t (a)");
  const char* insert = "INSERT INTO t (a) VALUES (?)";
  for (int i = 0; i < 3; ++i) {
    small->execute(insert, Json::array({i}), Context::Plain);
    small->select("SELECT count(*) AS n FROM t", Json::array(), Context::Plain);
    small->select("SELECT max(a) AS m FROM t", Json::array(), Context::Plain);
  }
  // Changes the table under statements that may still be cached from the loop.
  small->run_script("ALTER TABLE t ADD COLUMN b DEFAULT 'x'");
  // The row with a = 2 is the last one from the loop. It must show the new column b with its
  // default.
  EXPECT_EQ(small->select("SELECT * FROM t WHERE a = ?", Json::array({2}), Context::Plain),
            Json::parse(R"([{"a": 2, "b": "x"}])"));
  // The same text as in the loop, now run against the changed table. With the three earlier rows
  // this makes 4.
  small->execute(insert, Json::array({9}), Context::Plain);
  EXPECT_EQ(small->select("SELECT count(*) AS n FROM t", Json::array(), Context::Plain)[0]["n"], 4);
}

TEST_F(SqlConnection, ALargeCommitLeavesTheLogForACheckpointAfterIt) {
  // Measures the main database file only. The write-ahead log is a separate file, so this number
  // grows when a checkpoint copies pages, not when a commit is written to the log.
  const auto file_size = [&] { return std::filesystem::file_size(folder_.file()); };
  conn_->run_script("CREATE TABLE big (b BLOB)");
  conn_->execute("INSERT INTO big (b) VALUES (zeroblob(10))", Json::array(), Context::Plain);
  EXPECT_FALSE(conn_->take_checkpoint_due()) << "a small commit copies nothing";
  // Moves the table and its first row into the main file, so that "before" is a clean base and
  // later growth comes from the large commit.
  conn_->checkpoint();
  const auto before = file_size();

  // About 2,000 pages in one commit: SQLite alone would have copied them inside it.
  conn_->execute(
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
      "INSERT INTO big (b) SELECT randomblob(4000) FROM c",
      Json::array(), Context::Plain);
  // The commit holds 2,000 rows of 4,000 bytes, about 8,000,000 bytes. Growth below 1,000,000
  // means that its pages are still in the log.
  EXPECT_LT(file_size(), before + 1'000'000) << "the commit itself copied the log";
  EXPECT_TRUE(conn_->take_checkpoint_due());
  // Asking clears the mark, so a caller that gets true must run the checkpoint itself; the next
  // call will not remind it.
  EXPECT_FALSE(conn_->take_checkpoint_due()) << "asked once per commit";
  conn_->checkpoint();
  // Now the whole commit has reached the main file: the 8,000,000 bytes of content plus what the
  // pages need besides.
  EXPECT_GT(file_size(), before + 8'000'000);
  EXPECT_EQ(conn_->select("SELECT count(*) AS n FROM big", Json::array(), Context::Plain)[0]["n"], 2001);
}

// SHA-384 works on blocks of 128 bytes and adds at least 17 bytes of padding, a marker byte and a
// 16-byte length. So 111 bytes just fill one block (111 + 17 = 128), 112 need a second, 128 leave
// the padding a block of its own, and 239 just fill two.
TEST(Sha384, MatchesTheStandardDigests) {
  struct Case {
    std::string input;
    const char* hex;
  } cases[] = {
      {"", "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
      {"abc", "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      // The lengths around the padding's block boundary.
      {std::string(111, 'a'),
       "3c37955051cb5c3026f94d551d5b5e2ac38d572ae4e07172085fed81f8466b8f90dc23a8ffcdea0b8d8e58e8fdacc80a"},
      {std::string(112, 'a'),
       "187d4e07cb306103c69967bf544d0dfbe9042577599c73c330abc0cb64c61236d5ed565ee19119d8c31779a38f791fcd"},
      {std::string(128, 'a'),
       "edb12730a366098b3b2beac75a3bef1b0969b15c48e2163c23d96994f8d1bef760c7e27f3c464d3829f56c0d53808b0b"},
      {std::string(239, 'a'),
       "e247c35f4bc1aa38026f8880c8c97305545d00d3f859e00c57d1c1f0a176b3c6b749c4eb081f08bd0fba500969cd056a"},
  };
  // A failure prints the length of the input, which tells the cases apart better than a long run
  // of one letter.
  for (const auto& c : cases) EXPECT_EQ(fw::sql::to_hex(fw::sql::sha384(c.input)), c.hex) << c.input.size();
}

}  // namespace
}  // namespace kelpa::sqltest
