// The transaction bridge through the program's dispatcher: ids, binding and conversion, unknown
// ids, failed commits and transactions SQLite ended itself, concurrent writers, transactions of
// pages that went away or fell silent, and the record of the first failed load.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "framework/core/window_events.h"
#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

// Each test talks to the bridge as a page would, through commands and JSON replies, and checks the
// stored result through a RawDb opened on the same file. The helpers wait for their reply; tests
// that need overlapping commands use h_->send and h_->wait themselves.
class TransactionBridge : public ::testing::Test {
 protected:
  void SetUp() override { start(); }

  // Replaces the harness with one that has other time-outs. SetUp has already started one with the
  // defaults, so a test that calls this begins again with a new registry, and its ids count from
  // one again.
  void start(std::chrono::milliseconds acquire = std::chrono::seconds(5), TransactionOptions tx = {},
             std::chrono::milliseconds busy = std::chrono::seconds(5)) {
    auto options = tiny_options(folder_.url());
    options.acquire_timeout = acquire;
    options.busy_timeout = busy;
    // The old harness goes before the new one is built, so that two of them never have the same
    // database open at once.
    h_.reset();
    h_ = std::make_unique<SqlHarness>(std::move(options), tx);
    ASSERT_TRUE(h_->call("sql.load", {{"db", folder_.url()}}).ok);
  }

  Reply begin(const std::string& window = "main") {
    return h_->call("begin_transaction", {{"db", folder_.url()}}, window);
  }
  // For tests where beginning is only a step on the way: a failure is reported and 0 returned. Ids
  // count from one, so 0 cannot be mistaken for a real transaction.
  std::uint64_t open(const std::string& window = "main") {
    Reply r = begin(window);
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? r.value.get<std::uint64_t>() : 0;
  }
  Reply exec(std::uint64_t id, const std::string& sql, Json values = Json::array()) {
    return h_->call("execute_in_transaction", {{"id", id}, {"sql", sql}, {"values", std::move(values)}});
  }
  Reply select(std::uint64_t id, const std::string& sql, Json values = Json::array()) {
    return h_->call("select_in_transaction", {{"id", id}, {"sql", sql}, {"values", std::move(values)}});
  }
  Reply commit(std::uint64_t id) { return h_->call("commit_transaction", {{"id", id}}); }
  Reply rollback(std::uint64_t id) { return h_->call("rollback_transaction", {{"id", id}}); }
  // Reads through a new connection of its own, so it sees only what was committed. The names come
  // joined by commas in id order, and an empty table gives "".
  std::string names() {
    auto rows = RawDb(folder_.file()).rows("SELECT name FROM t ORDER BY id");
    std::string out;
    for (auto& r : rows) out += (out.empty() ? "" : ",") + r;
    return out;
  }
  static std::string unknown(std::uint64_t id) { return TransactionRegistry::unknown_text(id); }
  static const char* ok_null() { return R"({"ok":true,"value":null})"; }

  // Declared before the harness and so destroyed after it: the database's folder outlives the
  // program that has it open.
  DbFolder folder_;
  std::unique_ptr<SqlHarness> h_;
};

TEST_F(TransactionBridge, IdsCountFromOneAndABeginThatFailedTakesNone) {
  // The short busy time-out keeps the begin that must fail below from waiting the default five
  // seconds.
  start(std::chrono::seconds(5), {}, std::chrono::milliseconds(100));
  EXPECT_EQ(begin().text, R"({"ok":true,"value":1})");
  EXPECT_EQ(commit(1).text, ok_null());
  EXPECT_EQ(open(), 2u);
  EXPECT_EQ(rollback(2).text, ok_null());

  // Another program holds the write lock past the busy time-out: BEGIN fails and takes no id.
  RawDb other(folder_.file());
  // BEGIN IMMEDIATE takes the write lock at once, without a write, and keeps it until the
  // ROLLBACK.
  other.ok("BEGIN IMMEDIATE");
  EXPECT_EQ(begin().error, "error returned from database: (code: 5) database is locked");
  other.ok("ROLLBACK");
  // Ids 1 and 2 were given out before the failure, so 3 shows that the failed begin used none up.
  EXPECT_EQ(begin().text, R"({"ok":true,"value":3})");
  EXPECT_EQ(commit(3).text, ok_null());
}

TEST_F(TransactionBridge, StatementsBindAndAnswerAsThePagesExpect) {
  const auto id = open();
  EXPECT_EQ(exec(id, "INSERT INTO t (name, n) VALUES ('a', 1)").text,
            R"({"ok":true,"value":{"rowsAffected":1,"lastInsertId":1}})");
  EXPECT_EQ(exec(id, "INSERT INTO t (name, n) VALUES (?, ?)", {"b", 2}).text,
            R"({"ok":true,"value":{"rowsAffected":1,"lastInsertId":2}})");
  // An UPDATE that touches no row: 0 rows, and the connection's earlier insert as the last id.
  EXPECT_EQ(exec(id, "UPDATE t SET n = 9 WHERE name = 'none'").text,
            R"({"ok":true,"value":{"rowsAffected":0,"lastInsertId":2}})");
  // Both rows count, which shows that rowsAffected belongs to this statement and is not left over
  // from the one before.
  EXPECT_EQ(exec(id, "UPDATE t SET n = n + 1").value["rowsAffected"], 2);

  // A JSON value as the page sends it, and the type and text SQLite should hold for it. Booleans
  // become integers, 3.0 stays a real while 3 is an integer, and arrays and objects are stored as
  // compact JSON text, so ["a", 1] loses its space.
  struct Bound {
    const char* value;
    const char* as;
  } bound[] = {
      {"true", "integer:1"},
      {"false", "integer:0"},
      {"null", "null:NULL"},
      {"3.0", "real:3.0"},
      {"3", "integer:3"},
      {"\"x\"", "text:'x'"},
      {R"(["a", 1])", R"(text:'["a",1]')"},
      {R"({"k": "v"})", R"(text:'{"k":"v"}')"},
  };
  for (const auto& b : bound) {
    // ?1 appears twice but is one parameter, so a single value is bound. typeof gives the storage
    // class and quote the value as an SQL literal, for instance "real:3.0".
    Reply r = select(id, "SELECT typeof(?1) || ':' || quote(?1) AS v", Json::array({Json::parse(b.value)}));
    // dump() adds the quotes and escapes that turn the expected text into a valid JSON string; the
    // text cases with inner quotes need that.
    EXPECT_EQ(r.value, Json::parse(std::string(R"([{"v": )") + Json(b.as).dump() + "}]")) << b.value;
  }
  // A blob answers null. Of two columns with the same name the later value wins but keeps the
  // first one's place, so "a" is 2 and stands before "name".
  EXPECT_EQ(select(id, "SELECT 1.5 AS r, x'01' AS b, 1 AS a, 2 AS a, name FROM t ORDER BY id").text,
            R"({"ok":true,"value":[{"r":1.5,"b":null,"a":2,"name":"a"},{"r":1.5,"b":null,"a":2,"name":"b"}]})");
  EXPECT_EQ(commit(id).text, ok_null());
  EXPECT_EQ(names(), "a,b");
}

TEST_F(TransactionBridge, UnknownAndClosedIdsAnswerUnknown) {
  // An id never given out and an id already closed get the same text, whichever of the four
  // commands asks.
  EXPECT_EQ(commit(41).error, unknown(41));
  EXPECT_EQ(rollback(41).error, unknown(41));
  EXPECT_EQ(exec(41, "SELECT 1").error, unknown(41));
  EXPECT_EQ(select(41, "SELECT 1").error, unknown(41));
  const auto id = open();
  EXPECT_EQ(commit(id).text, ok_null());
  EXPECT_EQ(commit(id).error, unknown(id));
  EXPECT_EQ(rollback(id).error, unknown(id));
  EXPECT_EQ(exec(id, "SELECT 1").error, unknown(id));
  // A well-formed address of a database that was never loaded: begin refuses it and does not open
  // it on the way.
  const std::string other = "sqlite:" + (folder_.dir() / "other.db").string();
  EXPECT_EQ(h_->error("begin_transaction", {{"db", other}}), "database not loaded: " + other);
  EXPECT_EQ(
      h_->error("commit_transaction", {{"id", -1}}),
      "invalid args `id` for command `commit_transaction`: expected an unsigned 64-bit integer, found integer -1");
  // Id 1 was closed above, yet the answer is about the values: arguments are checked before the id
  // is looked up.
  EXPECT_EQ(h_->error("execute_in_transaction", {{"id", 1}, {"sql", "SELECT 1"}, {"values", "x"}}),
            "invalid args `values` for command `execute_in_transaction`: expected an array, found string \"x\"");
}

TEST_F(TransactionBridge, AStatementErrorLeavesTheTransactionOpen) {
  const auto id = open();
  EXPECT_TRUE(exec(id, "INSERT INTO t (name) VALUES ('a')").ok);
  // A failed constraint undoes only its own statement by default in SQLite, so the first "a" stays
  // and the transaction goes on.
  EXPECT_EQ(exec(id, "INSERT INTO t (name) VALUES ('a')").error,
            "error returned from database: (code: 2067) UNIQUE constraint failed: t.name");
  // A COMMIT run as plain SQL would end the transaction behind the registry's back. It is refused
  // before it takes effect, so the next insert and the real commit still work.
  EXPECT_EQ(exec(id, "COMMIT").error,
            "BEGIN, COMMIT and ROLLBACK cannot run inside a host transaction: end it with commit_transaction or "
            "rollback_transaction");
  EXPECT_TRUE(exec(id, "INSERT INTO t (name) VALUES ('b')").ok);
  EXPECT_EQ(commit(id).text, ok_null());
  EXPECT_EQ(names(), "a,b");
}

TEST_F(TransactionBridge, AFailedCommitRollsBackAndKeepsTheIdUntilReleased) {
  const auto id = open();
  EXPECT_TRUE(exec(id, "INSERT INTO t (name) VALUES ('lost')").ok);
  // Puts the foreign key check off until the commit. The child with the missing parent 99 is then
  // accepted, and the commit is what fails.
  EXPECT_TRUE(exec(id, "PRAGMA defer_foreign_keys = ON").ok);
  EXPECT_TRUE(exec(id, "INSERT INTO child (id, parent_id) VALUES (1, 99)").ok);
  EXPECT_EQ(commit(id).error, "error returned from database: (code: 787) FOREIGN KEY constraint failed");
  // The data is already rolled back, so statements and a second commit find no transaction under
  // this id.
  EXPECT_EQ(exec(id, "SELECT 1").error, unknown(id));
  EXPECT_EQ(select(id, "SELECT 1").error, unknown(id));
  EXPECT_EQ(commit(id).error, unknown(id));
  // The entry is still there after the failed commit, so the page's usual rollback in its error
  // handling gets a plain success. That rollback removes the entry, and a second one is unknown.
  EXPECT_EQ(h_->registry().size(), 1u);
  EXPECT_EQ(rollback(id).text, ok_null());
  EXPECT_EQ(rollback(id).error, unknown(id));
  EXPECT_EQ(h_->registry().size(), 0u);
  EXPECT_EQ(names(), "");
  EXPECT_EQ(RawDb(folder_.file()).one("SELECT count(*) FROM child"), "0");
  // The connection and the write turn are free again.
  const auto next = open();
  // If the failed commit had kept the connection or the write turn, this begin would have waited
  // for the pool's time-out and failed.
  EXPECT_TRUE(exec(next, "INSERT INTO t (name) VALUES ('next')").ok);
  EXPECT_EQ(commit(next).text, ok_null());
  EXPECT_EQ(names(), "next");
}

TEST_F(TransactionBridge, ATransactionSqliteRolledBackRunsNothingMore) {
  const auto id = open();
  EXPECT_TRUE(exec(id, "INSERT INTO t (name) VALUES ('a')").ok);
  const std::string why = "error returned from database: (code: 2067) UNIQUE constraint failed: t.name";
  // OR ROLLBACK makes SQLite end the whole transaction on a conflict, not just the statement as in
  // the test of a plain insert.
  EXPECT_EQ(exec(id, "INSERT OR ROLLBACK INTO t (name) VALUES ('a')").error, why);
  // The refusal carries the first error inside it, so a page that missed that error still learns
  // why its transaction ended.
  const std::string ended = "transaction " + std::to_string(id) + " was rolled back after an error that ended it (" +
                            why + "); nothing more runs in it";
  // Later statements would run outside any transaction: they are refused.
  EXPECT_EQ(exec(id, "INSERT INTO t (name) VALUES ('outside')").error, ended);
  EXPECT_EQ(select(id, "SELECT 1").error, ended);
  // A commit must not report success when the work is gone. It gets the same refusal, and the id
  // stays until the rollback below releases it.
  EXPECT_EQ(commit(id).error, ended);
  // Neither the first "a" nor "outside" is stored; the latter would be if it had run on the
  // connection without a transaction.
  EXPECT_EQ(names(), "");
  EXPECT_EQ(rollback(id).text, ok_null());
  EXPECT_EQ(exec(id, "SELECT 1").error, unknown(id));
  const auto next = open();
  EXPECT_EQ(commit(next).text, ok_null());
}

TEST_F(TransactionBridge, StatementsOfOneIdRunInTheOrderTheyCame) {
  const auto id = open();
  std::vector<std::shared_ptr<std::optional<std::string>>> slots;
  // These are sent without waiting for a reply, so all three can be queued on the one transaction
  // at the same time.
  for (const char* name : {"a", "b", "c"}) {
    slots.push_back(h_->send("execute_in_transaction",
                             {{"id", id}, {"sql", "INSERT INTO t (name) VALUES (?)"}, {"values", {name}}}));
  }
  // A rollback behind them removes the id at once and rolls back after they ran.
  auto rb = h_->send("rollback_transaction", {{"id", id}});
  // Arrives behind the rollback, which has already taken the id out of the registry. It is
  // therefore unknown, even though the three earlier statements may still be waiting to run.
  auto late = h_->send("execute_in_transaction", {{"id", id}, {"sql", "SELECT 1"}, {"values", Json::array()}});
  // Row ids 1, 2 and 3 in the order sent show that the statements neither overtook each other nor
  // were dropped by the rollback behind them.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(h_->wait(slots[i]).value["lastInsertId"], i + 1);
  EXPECT_EQ(h_->wait(rb).text, ok_null());
  EXPECT_EQ(h_->wait(late).error, unknown(id));
  EXPECT_EQ(names(), "");
}

TEST_F(TransactionBridge, EightWritersThatReadThenWriteAllCommit) {
  // Each writer reads the counter, then writes it plus one: with a deferred BEGIN the second of two
  // overlapping writers would fail with "database is locked"; in turn, all eight commit.
  struct Writer {
    std::string window;
    int step = 0;
    std::uint64_t id = 0;
    std::int64_t seen = -1;
    std::shared_ptr<std::optional<std::string>> pending;
  };
  std::vector<Writer> writers(8);
  for (int i = 0; i < 8; ++i) {
    writers[i].window = "note-" + std::to_string(i);
    // All eight begins go out before any reply is handled, each from its own window, so the
    // writers really compete for the turn.
    writers[i].pending = h_->send("begin_transaction", {{"db", folder_.url()}}, writers[i].window);
  }
  int done = 0;
  ASSERT_TRUE(h_->platform().pump_until(
      [&] {
        for (auto& w : writers) {
          // Null means the writer has finished or failed; an empty slot means its reply has not
          // come yet.
          if (!w.pending || !w.pending->has_value()) continue;
          Reply r = SqlHarness::parse(**w.pending);
          // Cleared before the next command is sent. After the commit's reply, or an error,
          // nothing new is put in, so the writer is skipped from then on and counted once.
          w.pending = nullptr;
          if (!r.ok) {
            ADD_FAILURE() << w.window << " step " << w.step << ": " << r.error;
            // A failed writer counts as done too; otherwise the loop would run its full thirty
            // seconds after an error already reported.
            ++done;
            continue;
          }
          // The switch sees the step before it is raised: the begin's reply runs case 0, which
          // sends the select, and the select's reply then runs case 1.
          switch (w.step++) {
            case 0:
              w.id = r.value.get<std::uint64_t>();
              w.pending =
                  h_->send("select_in_transaction",
                           {{"id", w.id}, {"sql", "SELECT value FROM counter"}, {"values", Json::array()}}, w.window);
              break;
            case 1:
              // The value comes from the page's side of the bridge and goes back plus one. The gap
              // between read and write is therefore a full round trip, in which another writer
              // could slip in if turns were not kept.
              w.seen = r.value[0]["value"].get<std::int64_t>();
              w.pending =
                  h_->send("execute_in_transaction",
                           {{"id", w.id}, {"sql", "UPDATE counter SET value = ?"}, {"values", {w.seen + 1}}}, w.window);
              break;
            case 2:
              w.pending = h_->send("commit_transaction", {{"id", w.id}}, w.window);
              break;
            default:
              ++done;
          }
        }
        return done == 8;
      },
      std::chrono::seconds(30)));
  // The counter starts at 0, the lowest value seen, and eight writers add one each.
  EXPECT_EQ(RawDb(folder_.file()).one("SELECT value FROM counter"), "8");
  std::set<std::uint64_t> ids;
  // Sets drop duplicates, so two writers that read the same value would leave fewer than eight
  // entries. Order does not matter: the writers may get their turns in any sequence.
  std::set<std::int64_t> seen;
  for (auto& w : writers) {
    ids.insert(w.id);
    seen.insert(w.seen);
  }
  EXPECT_EQ(ids, (std::set<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(seen, (std::set<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(TransactionBridge, APageThatGoesAwayMidTransactionFreesTheDatabase) {
  // A short wait for the write turn: a transaction left behind would make the next begin fail.
  start(std::chrono::milliseconds(1500));
  // A page that reloads and a window that is destroyed must have the same effect on an open
  // transaction.
  for (auto kind : {fw::WindowEventKind::PageGone, fw::WindowEventKind::Destroyed}) {
    const auto id = open("note-a");
    EXPECT_TRUE(exec(id, "INSERT INTO t (name) VALUES ('from the reloaded page')").ok);
    // Nobody sends a rollback for note-a: the event alone has to free the write turn that main
    // asks for next.
    fw::report_window_event(h_->app(), "note-a", kind);
    const auto next = open("main");
    ASSERT_NE(next, 0u);
    EXPECT_TRUE(exec(next, "INSERT INTO t (name) VALUES ('main')").ok);
    EXPECT_EQ(commit(next).text, ok_null());
    EXPECT_EQ(exec(id, "SELECT 1").error, unknown(id));
    EXPECT_EQ(rollback(id).error, unknown(id));
    // Only main's row is stored, so the vanished page's insert was rolled back and not committed.
    EXPECT_EQ(names(), "main");
    // Empties the table for the second round, which expects "main" to be the only name again.
    RawDb(folder_.file()).ok("DELETE FROM t");
  }
  // Other windows' transactions stay.
  const auto kept = open("note-b");
  // The event names note-a while note-b holds the transaction, so the commit shows that cleaning
  // up goes by window.
  fw::report_window_event(h_->app(), "note-a", fw::WindowEventKind::PageGone);
  EXPECT_EQ(commit(kept).text, ok_null());
}

TEST_F(TransactionBridge, AStatementUnderWayStopsWhenItsPageGoes) {
  start(std::chrono::milliseconds(1500));
  const auto id = open("note-a");
  EXPECT_TRUE(exec(id, "INSERT INTO t (name) VALUES ('before')").ok);
  // Counting to 300,000,000 by recursion keeps the statement busy far beyond the few milliseconds
  // the test needs. If it were not interrupted, it would also hold the write turn past the pool's
  // 1.5 seconds.
  auto running =
      h_->send("execute_in_transaction",
               {{"id", id},
                {"sql",
                 "INSERT INTO t (n) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
                 "300000000) SELECT count(*) FROM c"},
                {"values", Json::array()}},
               "note-a");
  // Lets the statement get going first, so that the event meets one under way.
  h_->pump(std::chrono::milliseconds(30));
  fw::report_window_event(h_->app(), "note-a", fw::WindowEventKind::PageGone);
  EXPECT_EQ(h_->wait(running).error, "the statement was stopped: its page is gone");
  // The write turn is free within the pool's short wait, and nothing of that page stayed.
  const auto next = open("main");
  ASSERT_NE(next, 0u);
  EXPECT_EQ(commit(next).text, ok_null());
  // The row "before" was inserted by an earlier, successful statement, and it is gone as well: the
  // whole transaction is rolled back, not only the stopped statement.
  EXPECT_EQ(names(), "");
  EXPECT_EQ(h_->registry().size(), 0u);
}

TEST_F(TransactionBridge, ABeginStillWaitingWhenItsPageGoesRollsBack) {
  const auto first = open("main");
  auto waiting = h_->send("begin_transaction", {{"db", folder_.url()}}, "note-b");  // waits for its turn
  fw::report_window_event(h_->app(), "note-b", fw::WindowEventKind::PageGone);
  // Only this commit gives the waiting begin its turn. By then its page is gone, so the new
  // transaction is undone at once and the reply says so.
  EXPECT_EQ(commit(first).text, ok_null());
  EXPECT_EQ(h_->wait(waiting).error, "the page that began this transaction is gone; the transaction was rolled back");
  // An entry left here would hold a transaction that no page knows the id of.
  EXPECT_EQ(h_->registry().size(), 0u);
  // The new page of that window begins as usual.
  const auto again = open("note-b");
  EXPECT_EQ(commit(again).text, ok_null());
}

TEST_F(TransactionBridge, ASilentTransactionIsRolledBack) {
  TransactionOptions tx;
  // Short enough to pass within the test, while the acquire time-out keeps its five seconds, so
  // the two cannot be confused.
  tx.idle_timeout = std::chrono::milliseconds(150);
  start(std::chrono::seconds(5), tx);
  const auto id = open("note-a");
  EXPECT_TRUE(exec(id, "INSERT INTO t (name) VALUES ('abandoned')").ok);
  // The test sends nothing meanwhile; the registry has to drop the entry by its own timer while
  // the loop is pumped.
  ASSERT_TRUE(h_->platform().pump_until([&] { return h_->registry().size() == 0; }));
  EXPECT_EQ(exec(id, "SELECT 1").error, unknown(id));
  const auto next = open("main");
  EXPECT_EQ(commit(next).text, ok_null());
  EXPECT_EQ(names(), "");
}

TEST_F(TransactionBridge, WaitingForTheWriteTurnEndsAtThePoolsTimeOut) {
  // Writers take turns, so a transaction that is never ended keeps the next begin waiting; it gives
  // up after the pool's time-out with the pool's text.
  start(std::chrono::milliseconds(300));
  const auto held = open("main");
  EXPECT_EQ(begin("note-a").error, "pool timed out while waiting for an open connection");
  // The other window's time-out does not touch the transaction that kept it waiting.
  EXPECT_EQ(commit(held).text, ok_null());
  // The begin that gave up left nothing in the queue, so the same window gets its turn now.
  const auto next = open("note-a");
  EXPECT_EQ(commit(next).text, ok_null());
}

TEST_F(TransactionBridge, TheFirstRecordedLoadFailureWins) {
  EXPECT_EQ(h_->call("get_db_load_failure", Json::object()).text, ok_null());
  // The reply is the failure on record, which is the one just sent only when it is the first.
  EXPECT_EQ(h_->value("record_db_load_failure", {{"message", "A"}}), "A");
  // "B" comes from another window and gets "A" back: the record is shared by all windows, so each
  // of them can show the same cause.
  EXPECT_EQ(h_->value("record_db_load_failure", {{"message", "B"}}, "note-1"), "A");
  EXPECT_EQ(h_->value("get_db_load_failure", Json::object()), "A");
  EXPECT_EQ(h_->error("record_db_load_failure", Json::object()),
            "invalid args `message` for command `record_db_load_failure`: command record_db_load_failure missing "
            "required key message");
}

}  // namespace
}  // namespace kelpa::sqltest
