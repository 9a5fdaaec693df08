// The SQL service as pages call it: which databases load, concurrent and failed loads, the shape
// of its answers, the grants, VACUUM INTO, how plain statements share the pool and the write turn
// with transactions, and the statements it stops (superseded, or their page gone).
#include <gtest/gtest.h>

#include "framework/core/window_events.h"
#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

// Sends the SQL service commands under window names and checks both its answers and what ends up
// in the database file. Tests reach the service through h(), which starts it with default options
// on first use, while a test that needs other limits calls make() first. A command sent with
// send() leaves its answer in a slot, so a test overlaps requests by sending several, pumping the
// loop and then waiting on the slots. Statements and transactions are refused until sql.load has
// succeeded for their URL. Several tests read the file through a separate raw connection, to see
// what was committed rather than what the service reports.
class SqlService : public ::testing::Test {
 protected:
  // Built on first use, so a test that starts with make() never creates a harness with the default
  // options. The reference ends with the next make(), so fetch it again each time.
  SqlHarness& h() {
    if (!harness_) harness_ = std::make_unique<SqlHarness>(tiny_options(folder_.url()));
    return *harness_;
  }
  // The new harness is constructed before the old one is destroyed, so for a moment both exist
  // over the same folder.
  void make(fw::SqlServiceOptions options, TransactionOptions tx = {}) {
    harness_ = std::make_unique<SqlHarness>(std::move(options), tx);
  }
  Json load_args() const { return {{"db", folder_.url()}}; }
  Json stmt(const std::string& query, Json values = Json::array()) const {
    return {{"db", folder_.url()}, {"query", query}, {"values", std::move(values)}};
  }
  // Takes no values, so the query has to carry its constants in its text.
  Json keyed(const std::string& query, const std::string& key) const {
    Json args = stmt(query);
    args["supersede"] = key;
    return args;
  }
  // Counts to `n` the slow way: about a second per few million on a busy machine.
  static std::string slow(long n) {
    // The recursion starts with the row 1 and adds rows while x < n, so slow(2'000'000) answers n
    // = 2000000. The limit is part of the text rather than a bound value, which lets keyed() carry
    // it.
    return "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " + std::to_string(n) +
           ") SELECT count(*) AS n FROM c";
  }

  // Declared before harness_ and so destroyed after it: the folder outlives the harness that works
  // in it.
  DbFolder folder_;
  std::unique_ptr<SqlHarness> harness_;
};

TEST_F(SqlService, LoadsOnlyTheDatabasesTheProgramRegistered) {
  // A well-formed URL with an absolute path, so being unregistered is the only ground for refusing
  // it.
  const std::string other = "sqlite:" + (folder_.dir() / "other.db").string();
  EXPECT_EQ(h().error("sql.load", {{"db", other}}),
            "refusing to load " + other + ": not a database of this application");
  // A relative path gets the same refusal as long as it is unregistered: registration is checked
  // before the form of the URL.
  EXPECT_EQ(h().error("sql.load", {{"db", "sqlite:notes.db"}}),
            "refusing to load sqlite:notes.db: not a database of this application");
  EXPECT_EQ(h().error("sql.load", Json::object()),
            "invalid args `db` for command `sql.load`: command sql.load missing required key db");
  // SQLite creates a missing file when it opens one for writing, so an absent file shows that the
  // refused load stopped before opening.
  EXPECT_FALSE(stdfs::exists(folder_.dir() / "other.db"));
  EXPECT_EQ(h().value("sql.load", load_args()), folder_.url());

  // A registered URL that is not "sqlite:" and an absolute path never opens anything.
  make(tiny_options("sqlite:relative.db"));
  // This URL is registered, so it passes the first check and reaches the one on its form.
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
  // All four are sent before any is waited for, and "main" appears twice so that two loads from
  // one window overlap as well.
  for (const char* window : {"main", "note-1", "drawing-2", "main"})
    slots.push_back(h().send("sql.load", load_args(), window));
  for (auto& s : slots) EXPECT_EQ(h().wait(s).value, folder_.url());
  RawDb db(folder_.file());
  // Four equal answers could still hide a second run, so the file itself is asked.
  EXPECT_EQ(db.one("SELECT count(*) FROM _migrations"), "1");
  EXPECT_EQ(db.one("SELECT count(*) FROM counter"), "1");
}

TEST_F(SqlService, AFailedLoadTriesItsMigrationsAgainAndNeverOpensWithoutThem) {
  fw::SqlDatabaseConfig config;
  // Migration 2 creates its table before it fails, which makes a half-applied migration visible as
  // a leftover b.
  config.migrations = {{1, "fine", "CREATE TABLE a (x);"}, {2, "broken", "CREATE TABLE b (x); SELECT no_such_fn();"}};
  fw::SqlServiceOptions options;
  options.databases.emplace(folder_.url(), config);
  make(options);
  const std::string error =
      "while executing migration 2 (broken): error returned from database: (code: 1) no such function: no_such_fn";
  EXPECT_EQ(h().error("sql.load", load_args()), error);
  // The same error again shows two things: the failed load was not kept as loaded, and migration 1
  // was not repeated. Running it again would fail on the existing table a and name migration 1
  // instead.
  EXPECT_EQ(h().error("sql.load", load_args()), error);
  EXPECT_EQ(h().error("sql.select", stmt("SELECT 1")), "database not loaded: " + folder_.url());
  EXPECT_EQ(h().error("begin_transaction", load_args()), "database not loaded: " + folder_.url());
  RawDb db(folder_.file());
  // Migration 1 stays committed, while b is gone: the failed migration was undone as a whole.
  EXPECT_EQ(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (std::vector<std::string>{"_migrations", "a"}));
}

TEST_F(SqlService, AnswersInThePagesShapes) {
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  // Compares the raw text, so the order of the fields counts too.
  EXPECT_EQ(h().call("sql.execute", stmt("INSERT INTO t (name, n) VALUES (?, ?)", {"a", 1})).text,
            R"({"ok":true,"value":{"rowsAffected":1,"lastInsertId":1}})");
  // No row matches, hence 0 affected. SQLite's last insert id belongs to the connection and an
  // UPDATE leaves it alone, so it is still the 1 of the insert above.
  EXPECT_EQ(h().call("sql.execute", stmt("UPDATE t SET n = 2 WHERE name = 'none'")).text,
            R"({"ok":true,"value":{"rowsAffected":0,"lastInsertId":1}})");
  // Values may be left out; rows keep their column order.
  EXPECT_EQ(h().call("sql.select", {{"db", folder_.url()}, {"query", "SELECT n, name, id FROM t"}}).text,
            R"({"ok":true,"value":[{"n":1,"name":"a","id":1}]})");
  // In SQL a comparison with NULL is never true, so a null value finds no row and the answer is an
  // empty list, not an error.
  EXPECT_EQ(h().call("sql.select", stmt("SELECT n FROM t WHERE name = ?", Json::array({nullptr}))).text,
            R"({"ok":true,"value":[]})");

  // The first case relies on the row 'a' inserted above. Its code 2067 is SQLite's extended one
  // for a unique violation, 19 + 8 * 256.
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
  // Everything goes through sql.execute, the SELECTs included, which is why the argument errors
  // name that command. The printed arguments tell which case failed.
  for (const auto& c : errors) EXPECT_EQ(h().error("sql.execute", c.args), c.error) << fw::dump_json(c.args);
}

TEST_F(SqlService, EveryWindowKindMayUseItButNoPageMayCloseIt) {
  for (const char* window : {"main", "capture", "note-abc", "drawing-xyz"}) {
    EXPECT_TRUE(h().call("sql.load", load_args(), window).ok) << window;
    EXPECT_TRUE(h().call("sql.select", stmt("SELECT 1"), window).ok) << window;
    // Writes each value back onto itself, so it needs the right to write but leaves the data the
    // same for the next window.
    EXPECT_TRUE(h().call("sql.execute", stmt("UPDATE counter SET value = value"), window).ok) << window;
    EXPECT_EQ(h().error("sql.close", load_args(), window), "Command sql.close not allowed by ACL") << window;
  }
  // "notes" starts like "note-abc" but lacks the dash, so a name that merely resembles a permitted
  // window is refused, as is an empty one.
  EXPECT_EQ(h().error("sql.load", load_args(), "notes"), "Command sql.load not allowed by ACL");
  EXPECT_EQ(h().error("sql.load", load_args(), ""), "Command sql.load not allowed by ACL");
}

TEST_F(SqlService, VacuumWritesOnlyTheDailyBackupsTemporaryFile) {
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  // Gives the copy a row to be recognised by.
  h().value("sql.execute", stmt("INSERT INTO t (name) VALUES ('kept')"));
  const stdfs::path backups = folder_.dir() / "backups";
  // VACUUM INTO creates the file but not its folder.
  stdfs::create_directories(backups);
  const std::string target = (backups / "backup-2026-03-07.tmp").string();
  EXPECT_TRUE(h().call("sql.execute", stmt("VACUUM INTO ?", {target})).ok);
  EXPECT_EQ(RawDb(target).one("SELECT name FROM t"), "kept");

  const std::string elsewhere = (folder_.dir() / "copy.db").string();
  // The target lies beside the database, one level above the backups folder, and even that is
  // refused. Code 23 is SQLite's authorization error.
  EXPECT_EQ(h().error("sql.execute", stmt("VACUUM INTO ?", {elsewhere})),
            "error returned from database: (code: 23) authorization denied: VACUUM INTO may write only the "
            "application's temporary backup file, not " +
                elsewhere);
  // ATTACH would be another way to create a file at this path, so the check below covers both
  // statements.
  EXPECT_EQ(h().error("sql.execute", stmt("ATTACH ? AS other", {elsewhere})),
            "error returned from database: (code: 23) not authorized: ATTACH is not allowed");
  EXPECT_FALSE(stdfs::exists(elsewhere));
}

TEST_F(SqlService, PlainStatementsShareTheConnectionsAndWaitForTheWriter) {
  auto options = tiny_options(folder_.url());
  // Two connections leave one for the plain write while the transaction holds the other, so
  // further down it is the write lock it waits for, not a connection.
  options.max_connections = 2;
  options.acquire_timeout = std::chrono::milliseconds(300);
  make(options);
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);

  // Many statements at once run on at most two connections.
  std::vector<std::shared_ptr<std::optional<std::string>>> slots;
  // Each statement carries its own number, so an answer delivered to the wrong request would show.
  for (int i = 0; i < 12; ++i) slots.push_back(h().send("sql.select", stmt("SELECT ? AS i", {i})));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(h().wait(slots[i]).value, Json::parse("[{\"i\":" + std::to_string(i) + "}]"));
  auto db = h().app().states().try_get<fw::sql::DbInstances>()->find(folder_.url());
  EXPECT_LE(db->connection_count(), 2u);

  // A plain write while a transaction holds the write lock waits for its commit.
  const auto id = h().value("begin_transaction", load_args());
  h().value("execute_in_transaction",
            {{"id", id}, {"sql", "INSERT INTO t (name) VALUES ('tx')"}, {"values", Json::array()}});
  auto plain = h().send("sql.execute", stmt("INSERT INTO t (name) VALUES ('plain')"));
  // Shorter than the 300 ms acquire timeout, so the missing answer below means waiting, not a
  // failure still on its way.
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
  // The request that timed out left nothing behind: the connection is usable as soon as the
  // transaction returns it.
  EXPECT_TRUE(h().call("sql.select", stmt("SELECT 1")).ok);
}

TEST_F(SqlService, ANewerStatementOfTheSamePageAndKeyStopsTheEarlierOne) {
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  const std::string stopped = "the statement was stopped: superseded by a newer request of the same page";
  // Only the first case matches in both window and key. The others differ in the key, in the
  // window, or have no key at all, and must leave the first statement running.
  struct Case {
    const char* window;
    const char* key;  // of the second statement; "" for none
    bool stops;
  } cases[] = {
      {"main", "search", true},
      {"main", "counts", false},
      {"note-1", "search", false},
      {"main", "", false},
  };
  for (const auto& c : cases) {
    // The first runs long enough to be under way when the second comes, and ends on its own.
    auto first = h().send("sql.select", keyed(slow(c.stops ? 300'000'000 : 2'000'000), "search"), "main");
    h().pump(std::chrono::milliseconds(30));
    Json second_args = std::string(c.key).empty() ? stmt("SELECT 1 AS one") : keyed("SELECT 1 AS one", c.key);
    auto second = h().send("sql.select", second_args, c.window);
    // Waited for before the first, since the newer statement has to answer whatever becomes of the
    // earlier one.
    EXPECT_EQ(h().wait(second).value, Json::parse(R"([{"one":1}])")) << c.window << " " << c.key;
    const Reply r = h().wait(first);
    if (c.stops) {
      EXPECT_EQ(r.error, stopped);
    } else {
      EXPECT_EQ(r.value, Json::parse(R"([{"n":2000000}])")) << c.window << " " << c.key << ": " << r.error;
    }
  }
  // A connection whose statement was stopped serves the next one as usual.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(h().call("sql.select", keyed("SELECT 1", "search")).ok);
}

TEST_F(SqlService, StatementsOfAPageThatIsGoneStop) {
  auto options = tiny_options(folder_.url());
  // One connection for each of the three statements that run at once in a round. With fewer, one
  // would queue for a connection instead of being under way when the page goes.
  options.max_connections = 3;
  make(options);
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  for (auto kind : {fw::WindowEventKind::PageGone, fw::WindowEventKind::Destroyed}) {
    auto gone_read = h().send("sql.select", stmt(slow(300'000'000)), "note-1");
    // The single row is inserted only once the count is complete, so a stop during the count
    // leaves the table empty, as checked below.
    auto gone_write = h().send("sql.execute", stmt("INSERT INTO t (n) " + slow(300'000'000)), "note-1");
    // Belongs to another window and must run to its full count.
    auto other = h().send("sql.select", stmt(slow(2'000'000)), "main");
    h().pump(std::chrono::milliseconds(30));
    fw::report_window_event(h().app(), "note-1", kind);
    EXPECT_EQ(h().wait(gone_read).error, "the statement was stopped: its page is gone");
    EXPECT_EQ(h().wait(gone_write).error, "the statement was stopped: its page is gone");
    EXPECT_EQ(h().wait(other).value, Json::parse(R"([{"n":2000000}])"));
    EXPECT_EQ(RawDb(folder_.file()).one("SELECT count(*) FROM t"), "0");
    // The window's next page is served as usual.
    EXPECT_TRUE(h().call("sql.select", stmt("SELECT 1"), "note-1").ok);
  }
}

TEST_F(SqlService, APlainWriteWaitsForTheWriteTurnLikeATransaction) {
  // SQLite's own wait for the lock is short here: only the write turn keeps the write from failing.
  auto options = tiny_options(folder_.url());
  // The transaction below is held for at least 300 ms, six times this wait, so a write that relied
  // on SQLite's wait alone would have failed by then.
  options.busy_timeout = std::chrono::milliseconds(50);
  make(options);
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  const auto in = [&](const Json& id, const std::string& sql, const std::string& window) {
    return h().value("execute_in_transaction", {{"id", id}, {"sql", sql}, {"values", Json::array()}}, window);
  };

  const auto held = h().value("begin_transaction", load_args(), "note-1");
  in(held, "INSERT INTO t (name) VALUES ('tx')", "note-1");
  // Sent before the next transaction and expected to get the turn first. The order of names at the
  // end of the test confirms it.
  auto plain = h().send("sql.execute", stmt("INSERT INTO t (name) VALUES ('plain')"), "main");
  auto later = h().send("begin_transaction", load_args(), "note-2");
  // Reads do not wait for the turn.
  EXPECT_EQ(h().value("sql.select", stmt("SELECT count(*) AS n FROM t"), "main"), Json::parse(R"([{"n":0}])"));
  h().pump(std::chrono::milliseconds(300));
  EXPECT_FALSE(plain->has_value());
  h().value("commit_transaction", {{"id", held}}, "note-1");
  EXPECT_EQ(h().wait(plain).value["rowsAffected"], 1);
  // This begin was queued behind the plain write and is answered once the turn comes to it.
  const auto next = h().wait(later).value;
  in(next, "INSERT INTO t (name) VALUES ('later')", "note-2");
  h().value("commit_transaction", {{"id", next}}, "note-2");
  // Ids grow with each insert, so sorting by id gives the order in which the three writes
  // happened.
  EXPECT_EQ(RawDb(folder_.file()).rows("SELECT name FROM t ORDER BY id"),
            (std::vector<std::string>{"tx", "plain", "later"}));
}

TEST_F(SqlService, TheLogOfALargeCommitReachesTheDatabaseFileAfterItsAnswer) {
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  const auto before = stdfs::file_size(folder_.file());
  const auto tx = h().value("begin_transaction", load_args(), "main");
  // Each name is 2000 random bytes in hex, 4000 characters, so 2000 rows make the 8,000,000 bytes
  // the size check below waits for. Random names also keep clear of the UNIQUE constraint on name.
  h().value("execute_in_transaction",
            {{"id", tx},
             {"sql",
              "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
              "INSERT INTO t (name, n) SELECT hex(randomblob(2000)), x FROM c"},
             {"values", Json::array()}},
            "main");
  h().value("commit_transaction", {{"id", tx}}, "main");
  // Nothing else runs: the copy is the pool's own, after the commit.
  EXPECT_TRUE(h().platform().pump_until([&] { return stdfs::file_size(folder_.file()) > before + 8'000'000; },
                                        fwtest::kHangGuard))
      << "the log was never copied into the database file";
  EXPECT_EQ(RawDb(folder_.file()).one("SELECT count(*) FROM t"), "2000");
}

TEST_F(SqlService, AnIdlePoolGivesBackThePagesItsConnectionsRead) {
  auto options = tiny_options(folder_.url());
  // Short, so that the release comes soon after the read.
  options.release_idle_after = std::chrono::milliseconds(20);
  make(options);
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  ASSERT_TRUE(
      h().call("sql.execute", stmt("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                                   "INSERT INTO t (name, n) SELECT hex(randomblob(2000)), x FROM c"))
          .ok);
  // About 8 MB of rows: the connection that reads them keeps its cache full when the read ends.
  const Reply read = h().call("sql.select", stmt("SELECT sum(length(name)) AS n FROM t"));
  ASSERT_TRUE(read.ok) << read;
  // 2000 rows of 4000 characters each.
  EXPECT_EQ(read.value, Json::parse(R"([{"n":8000000}])"));
  // Counts what SQLite holds in the whole process, not in this pool alone, so the test looks for a
  // drop from here rather than for a fixed level.
  const sqlite3_int64 after_read = sqlite3_memory_used();
  EXPECT_TRUE(
      h().platform().pump_until([&] { return sqlite3_memory_used() < after_read - 1'000'000; }, fwtest::kHangGuard))
      << "the pool kept " << sqlite3_memory_used() << " bytes of " << after_read;
  // The next read comes from the file again, whole.
  EXPECT_EQ(h().call("sql.select", stmt("SELECT count(*) AS n FROM t")).value, Json::parse(R"([{"n":2000}])"));
}

TEST_F(SqlService, APagesPlainWriteNeverWaitsBehindThatPagesOwnTransaction) {
  auto options = tiny_options(folder_.url());
  options.busy_timeout = std::chrono::milliseconds(50);
  make(options);
  ASSERT_TRUE(h().call("sql.load", load_args()).ok);
  const std::string locked = "database is locked";

  // While the page's own transaction holds the lock, its plain write runs beside it: SQLite's
  // short wait, then "database is locked", instead of waiting for a commit that waits for it.
  const auto mine = h().value("begin_transaction", load_args(), "main");
  // The commit is sent only after this call returns. If the write queued for the turn behind its
  // own page's transaction, neither would ever finish.
  EXPECT_NE(h().call("sql.execute", stmt("INSERT INTO t (name) VALUES ('beside')"), "main").error.find(locked),
            std::string::npos);
  h().value("commit_transaction", {{"id", mine}}, "main");

  // The same once the page's queued transaction takes the turn: its plain write queued behind it
  // answers then, not after that transaction.
  const auto other = h().value("begin_transaction", load_args(), "note-1");
  auto next = h().send("begin_transaction", load_args(), "main");
  auto plain = h().send("sql.execute", stmt("INSERT INTO t (name) VALUES ('queued')"), "main");
  // Four times the busy timeout without an answer: the write is queued for the turn and has not
  // yet started SQLite's own wait.
  h().pump(std::chrono::milliseconds(200));
  EXPECT_FALSE(plain->has_value());
  h().value("commit_transaction", {{"id", other}}, "note-1");
  const auto id = h().wait(next).value;
  const Reply r = h().wait(plain);  // whichever of the two took the lock first
  // Both outcomes are fine; what matters is that an answer comes at all, since the page's
  // transaction is committed only on the next line.
  EXPECT_TRUE(r.ok || r.error.find(locked) != std::string::npos) << r.text;
  h().value("commit_transaction", {{"id", id}}, "main");
}

}  // namespace
}  // namespace kelpa::sqltest
