#pragma once
// A loaded database: a pool of at most `max_connections` connections, each with a worker thread of
// its own, and a first-come-first-served queue for the write turn: SQLite lets one writer at a
// time hold the write lock. A transaction waits for its write turn, then for a connection, and
// opens with BEGIN IMMEDIATE, so overlapping writers commit one after another instead of failing
// with "database is locked". Plain statements take any free connection for one statement; one that
// writes waits for the write turn too, except beside an open transaction of its own window (a page
// that holds a transaction and sends a plain write would otherwise wait for itself). Nothing here
// blocks the caller: answers arrive through callbacks on the connection's worker (or the timer's
// thread on time-out).
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "framework/core/result.h"
#include "framework/core/timer.h"
#include "sql_connection.h"
#include "sql_worker.h"

namespace kelpa::fw::sql {

// Answered when no connection or write turn came in time.
inline constexpr const char* kPoolTimedOut = "pool timed out while waiting for an open connection";

struct PoolOptions {
  unsigned max_connections = 10;
  // How long a request waits for a connection, and a transaction for its write turn as well.
  std::chrono::milliseconds acquire_timeout{30000};
  // How long every connection must have been idle before their cached pages are freed.
  std::chrono::milliseconds release_idle_after{2000};
  ConnectionOptions connection;
};

class Database;
class Transaction;
struct PooledConnection;

// Who sent a plain statement: the window of the page (empty for a caller that is no window) and
// the flag that stops the statement (none: it runs to its end).
struct Origin {
  std::string window;
  std::shared_ptr<StopFlag> stop;
};

// A connection taken from the pool (and, for a transaction, the write turn); both go back when
// the lease ends. Lives only on the connection's worker.
class Lease {
 public:
  Lease(std::shared_ptr<Database> db, std::shared_ptr<PooledConnection> pc, bool write_turn);
  ~Lease();
  Lease(Lease&&) noexcept = default;
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Lease& operator=(Lease&&) = delete;

  PooledConnection& pooled() const { return *pc_; }
  const std::shared_ptr<PooledConnection>& shared_pooled() const { return pc_; }

 private:
  std::shared_ptr<Database> db_;
  std::shared_ptr<PooledConnection> pc_;
  bool write_turn_ = false;
};

class Database : public std::enable_shared_from_this<Database> {
 public:
  static std::shared_ptr<Database> create(std::string url, std::string path, PoolOptions options,
                                          std::shared_ptr<Timer> timer);
  ~Database();

  const std::string& url() const { return url_; }
  const std::string& path() const { return path_; }
  // The timer its time-outs run on, for work that times what is done with this database.
  const std::shared_ptr<Timer>& timer() const { return timer_; }

  // Runs `job` on a pooled connection outside any transaction; the connection goes back when the
  // job returns. `failed` runs instead when no connection came in time, the database is closed
  // or the file could not be opened.
  void with_connection(std::function<void(Connection&)> job, std::function<void(std::string)> failed);
  // One statement of a page outside any transaction (see the top of this file for its turn).
  void execute(std::string sql, Json values, Origin origin, std::function<void(Result<ExecuteResult>)> done);
  // The rows as the JSON text of an array of objects (Connection::select_text).
  void select(std::string sql, Json values, Origin origin, std::function<void(Result<std::string>)> done);
  // Waits for the write turn (first come, first served), then for a connection, and runs
  // BEGIN IMMEDIATE on it. A begin that fails gives both back. `window` is the page's that began it.
  void begin(std::string window, std::function<void(Result<std::shared_ptr<Transaction>>)> done);

  // Stops handing out connections: waiting requests fail, idle connections close now, busy ones
  // when they come back.
  void close();

  // Counters for tests and diagnostics.
  std::size_t connection_count() const;

 private:
  friend class Lease;
  struct ConnWaiter;
  struct TurnWaiter;
  template <class T>
  struct PlainJob;

  using Clock = std::chrono::steady_clock;
  Database(std::string url, std::string path, PoolOptions options, std::shared_ptr<Timer> timer);
  void acquire(Clock::time_point deadline, std::function<void(std::shared_ptr<PooledConnection>)> ok,
               std::function<void(std::string)> failed);
  void give_back(const std::shared_ptr<PooledConnection>& pc, bool write_turn);
  // Copies the write-ahead log into the database file on a connection of the pool, after the
  // answer of the commit that grew it (see Connection::take_checkpoint_due).
  void checkpoint_later();
  // Frees the cached pages of every connection once the whole pool has been idle for
  // `release_idle_after` without a break (see give_back).
  void release_caches_later(std::chrono::steady_clock::time_point when);
  void release_caches();
  // Runs `w` now when the turn is free (or beside its window's transaction), else queues it.
  void wait_for_turn(const std::shared_ptr<TurnWaiter>& w);
  void pass_write_turn();
  void start_begin(Clock::time_point deadline, std::function<void(Result<std::shared_ptr<Transaction>>)> done);
  template <class T>
  void run_plain(std::shared_ptr<PlainJob<T>> job);
  template <class T>
  void wait_for_turn_then_run(std::shared_ptr<PlainJob<T>> job);
  template <class T>
  void run_plain_in_turn(std::shared_ptr<PlainJob<T>> job, bool write_turn);
  std::shared_ptr<PooledConnection> new_connection();
  // The connection of `pc`, opened on first use; nullptr (with the reason) when it cannot open.
  Result<Connection*> ready(PooledConnection& pc);

  const std::string url_, path_;
  const PoolOptions options_;
  std::shared_ptr<Timer> timer_;

  mutable std::mutex mutex_;
  bool closed_ = false;
  std::atomic<bool> checkpoint_queued_{false};
  bool release_scheduled_ = false;                    // a release of the caches waits on the timer
  std::chrono::steady_clock::time_point idle_since_;  // when the pool was last left all idle
  std::vector<std::shared_ptr<PooledConnection>> all_, idle_;
  std::deque<std::shared_ptr<ConnWaiter>> waiters_;
  bool writing_ = false;       // a writer holds (or is about to take) the write turn
  std::string writer_window_;  // the window of that writer
  bool writer_is_transaction_ = false;
  std::deque<std::shared_ptr<TurnWaiter>> write_queue_;
  unsigned serial_ = 0;
};

// A write transaction pinned to one connection. Its work runs as jobs on that connection's
// worker, one after another in the order submitted; the statement methods may be called only
// inside such a job. Dropped while still open, it queues a ROLLBACK on its connection, and the
// connection and the write turn go back after it.
class Transaction : public std::enable_shared_from_this<Transaction> {
 public:
  explicit Transaction(Lease lease);
  ~Transaction();

  void run(std::function<void(Transaction&)> job);
  // Stops the statement running now and every later one (any thread); COMMIT and ROLLBACK still run.
  void stop(const std::string& why) { stop_->stop(why); }

  // Inside a job:
  bool open() const { return lease_ != nullptr; }
  // A statement error leaves the transaction open, unless SQLite rolled it back itself: then the
  // transaction has ended (open() is false) and nothing later runs outside it.
  ExecuteResult execute(std::string_view sql, const Json& values);
  // The rows as the JSON text of an array of objects (Connection::select_text).
  std::string select(std::string_view sql, const Json& values);
  // A failed COMMIT rolls back; either way the transaction has ended afterwards.
  void commit();
  void rollback();

 private:
  Connection& connection();
  void end();
  void check_still_open();

  std::shared_ptr<PooledConnection> pc_;  // its worker runs the jobs, also after the end
  std::shared_ptr<Lease> lease_;          // null once ended
  std::shared_ptr<StopFlag> stop_ = std::make_shared<StopFlag>();
  std::int64_t changes_at_begin_ = 0;  // the connection's changed rows when the transaction began
};

// The loaded databases by URL: the SQL service's table, which the program's transaction
// commands read (the managed state behind their `dbInstances` parameter).
class DbInstances {
 public:
  std::shared_ptr<Database> find(const std::string& url) const;
  void insert(const std::shared_ptr<Database>& db);
  std::shared_ptr<Database> remove(const std::string& url);
  std::vector<std::shared_ptr<Database>> remove_all();

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::string, std::shared_ptr<Database>> databases_;
};

}  // namespace kelpa::fw::sql
