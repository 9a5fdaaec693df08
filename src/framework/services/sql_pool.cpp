#include "sql_pool.h"

#include <algorithm>
#include <optional>

#include "framework/core/memory.h"

namespace kelpa::fw::sql {

using Clock = std::chrono::steady_clock;

struct PooledConnection {
  explicit PooledConnection(std::string name) : worker(std::move(name)) {}
  SerialWorker worker;
  // Touched only on the worker. Declared after it, so it closes before the worker stops.
  std::unique_ptr<Connection> conn;
  bool broken = false;
};

struct Database::ConnWaiter {
  std::function<void(std::shared_ptr<PooledConnection>)> ok;
  std::function<void(std::string)> failed;
  Timer::Id timer = 0;
};

struct Database::TurnWaiter {
  std::string window;
  bool transaction = false;
  Clock::time_point deadline;
  // Its turn came: with the write turn, or (write_turn false) beside its window's transaction.
  std::function<void(bool write_turn)> go;
  std::function<void(std::string)> failed;  // no turn in time, or the database closed
  Timer::Id timer = 0;
};

template <class T>
struct Database::PlainJob {
  std::string sql;
  Json values;
  Origin origin;
  Clock::time_point deadline;
  std::function<T(Connection&, const PlainJob&)> run;
  std::function<void(Result<T>)> done;
};

// --- Lease ---------------------------------------------------------------------------------------

Lease::Lease(std::shared_ptr<Database> db, std::shared_ptr<PooledConnection> pc, bool write_turn)
    : db_(std::move(db)), pc_(std::move(pc)), write_turn_(write_turn) {}

Lease::~Lease() {
  if (db_ && pc_) db_->give_back(pc_, write_turn_);
}

// --- Database ------------------------------------------------------------------------------------

Database::Database(std::string url, std::string path, PoolOptions options, std::shared_ptr<Timer> timer)
    : url_(std::move(url)), path_(std::move(path)), options_(std::move(options)), timer_(std::move(timer)) {}

std::shared_ptr<Database> Database::create(std::string url, std::string path, PoolOptions options,
                                           std::shared_ptr<Timer> timer) {
  if (options.max_connections == 0) options.max_connections = 1;
  // One disk under all the connections of the database.
  if (!options.connection.disk) options.connection.disk = std::make_shared<DiskState>();
  return std::shared_ptr<Database>(new Database(std::move(url), std::move(path), std::move(options), std::move(timer)));
}

Database::~Database() = default;

std::size_t Database::connection_count() const {
  std::lock_guard lock(mutex_);
  return all_.size();
}

std::shared_ptr<PooledConnection> Database::new_connection() {
  return std::make_shared<PooledConnection>("sql-" + std::to_string(++serial_));
}

Result<Connection*> Database::ready(PooledConnection& pc) {
  if (pc.broken) return Failure{"the database connection is unusable"};
  if (!pc.conn) {
    try {
      pc.conn = Connection::open(path_, options_.connection);
    } catch (const SqlError& e) {
      pc.broken = true;
      return Failure{e.what()};
    }
  }
  return pc.conn.get();
}

void Database::acquire(Clock::time_point deadline, std::function<void(std::shared_ptr<PooledConnection>)> ok,
                       std::function<void(std::string)> failed) {
  std::shared_ptr<PooledConnection> pc;
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      // answered below, outside the lock
    } else if (!idle_.empty()) {
      pc = idle_.back();
      idle_.pop_back();
    } else if (all_.size() < options_.max_connections) {
      pc = new_connection();
      all_.push_back(pc);
    } else {
      auto w = std::make_shared<ConnWaiter>();
      w->ok = std::move(ok);
      w->failed = std::move(failed);
      waiters_.push_back(w);
      std::weak_ptr<Database> weak = weak_from_this();
      w->timer = timer_->at(deadline, [weak, w] {
        auto self = weak.lock();
        if (!self) return;
        {
          std::lock_guard guard(self->mutex_);
          auto it = std::find(self->waiters_.begin(), self->waiters_.end(), w);
          if (it == self->waiters_.end()) return;  // served meanwhile
          self->waiters_.erase(it);
        }
        w->failed(kPoolTimedOut);
      });
      return;
    }
  }
  if (!pc) {
    failed("database closed: " + url_);
    return;
  }
  ok(std::move(pc));
}

void Database::give_back(const std::shared_ptr<PooledConnection>& pc, bool write_turn) {
  // A connection never goes back inside a transaction; one that cannot leave it is dropped.
  if (pc->conn && pc->conn->in_transaction() && !pc->conn->roll_back_quietly()) pc->broken = true;
  const bool checkpoint_due = pc->conn && pc->conn->take_checkpoint_due();
  std::shared_ptr<ConnWaiter> next;
  std::shared_ptr<PooledConnection> handed;
  bool release = false;
  {
    std::lock_guard lock(mutex_);
    if (closed_ || pc->broken) {
      all_.erase(std::remove(all_.begin(), all_.end(), pc), all_.end());
      if (!closed_ && !waiters_.empty()) {
        next = waiters_.front();
        waiters_.pop_front();
        handed = new_connection();
        all_.push_back(handed);
      }
    } else if (!waiters_.empty()) {
      next = waiters_.front();
      waiters_.pop_front();
      handed = pc;
    } else {
      idle_.push_back(pc);
      if (idle_.size() == all_.size()) {
        idle_since_ = Clock::now();
        if (!release_scheduled_) release = release_scheduled_ = true;
      }
    }
  }
  if (release) release_caches_later(Clock::now() + options_.release_idle_after);
  if (next) {
    timer_->cancel(next->timer);
    next->ok(std::move(handed));
  }
  if (write_turn) pass_write_turn();
  if (checkpoint_due) checkpoint_later();
}

void Database::checkpoint_later() {
  // One at a time: a commit while one runs leaves its pages to the one it schedules after it.
  if (checkpoint_queued_.exchange(true)) return;
  auto self = shared_from_this();
  with_connection(
      [self](Connection& c) {
        self->checkpoint_queued_ = false;
        c.checkpoint();
      },
      [self](const std::string&) { self->checkpoint_queued_ = false; });
}

// Each connection keeps up to 2 MB of pages it read, and a long read (a list of 100,000 notes
// read page by page beside the first cards) leaves every connection of the pool with its cache
// full. In WAL mode a connection's cache outlives the next write only when nothing changed, so an
// idle pool gives its pages back to the system; reading them again comes from the system's cache.
void Database::release_caches_later(Clock::time_point when) {
  std::weak_ptr<Database> weak = weak_from_this();
  timer_->at(when, [weak] {
    if (auto self = weak.lock()) self->release_caches();
  });
}

void Database::release_caches() {
  std::vector<std::shared_ptr<PooledConnection>> idle;
  {
    std::lock_guard lock(mutex_);
    // Busy now: the next time the pool is idle schedules another release.
    if (closed_ || idle_.size() != all_.size()) {
      release_scheduled_ = false;
      return;
    }
    // Busy meanwhile (a note typed into saves every second or so): wait for a quiet spell as long.
    const auto due = idle_since_ + options_.release_idle_after;
    if (Clock::now() < due) {
      release_caches_later(due);
      return;
    }
    release_scheduled_ = false;
    idle = idle_;
  }
  // Each connection frees its own pages on its worker (a connection is used on no other thread);
  // the last one gives what the allocator kept back to the system.
  auto left = std::make_shared<std::atomic<std::size_t>>(idle.size());
  for (const auto& pc : idle) {
    pc->worker.post([pc, left] {
      if (pc->conn) pc->conn->release_cache();
      if (left->fetch_sub(1) == 1) release_freed_memory();
    });
  }
}

void Database::with_connection(std::function<void(Connection&)> job, std::function<void(std::string)> failed) {
  auto self = shared_from_this();
  acquire(
      Clock::now() + options_.acquire_timeout,
      [self, job = std::move(job), failed](std::shared_ptr<PooledConnection> pc) {
        pc->worker.post([self, pc, job, failed] {
          Failure failure;
          {
            Lease lease(self, pc, false);
            auto connection = self->ready(*pc);
            if (connection) {
              job(*connection.value());
              return;
            }
            failure = connection.failure();
          }
          failed(failure.text);
        });
      },
      failed);
}

namespace {

// Whether a statement reads only, by its first keyword, so that a writer takes its place in the
// queue for the write turn the moment it arrives. A WITH that writes is found when it is prepared.
bool reads_by_keyword(std::string_view sql) {
  const std::string keyword = first_keyword(sql);
  return keyword == "SELECT" || keyword == "VALUES" || keyword == "WITH" || keyword == "EXPLAIN" ||
         keyword == "PRAGMA" || is_vacuum_into(sql);
}

}  // namespace

template <class T>
void Database::wait_for_turn_then_run(std::shared_ptr<PlainJob<T>> job) {
  auto w = std::make_shared<TurnWaiter>();
  w->window = job->origin.window;
  w->deadline = job->deadline;
  w->go = [self = shared_from_this(), job](bool write_turn) { self->run_plain_in_turn(job, write_turn); };
  w->failed = [job](std::string error) { job->done(Failure{std::move(error)}); };
  wait_for_turn(w);
}

template <class T>
void Database::run_plain(std::shared_ptr<PlainJob<T>> job) {
  if (!reads_by_keyword(job->sql)) {
    wait_for_turn_then_run(std::move(job));
    return;
  }
  auto self = shared_from_this();
  acquire(
      job->deadline,
      [self, job](std::shared_ptr<PooledConnection> pc) {
        pc->worker.post([self, pc, job] {
          std::optional<Result<T>> out;
          {
            Lease lease(self, pc, false);
            auto connection = self->ready(*pc);
            if (connection) {
              Connection* c = connection.value();
              try {
                if (!c->writes(job->sql, Context::Plain)) out.emplace(job->run(*c, *job));
              } catch (const SqlError& e) {
                out.emplace(Failure{e.what()});
              }
            } else {
              out.emplace(connection.failure());
            }
          }  // the connection is back before the answer leaves, or before waiting for the turn
          if (out) {
            job->done(std::move(*out));
            return;
          }
          self->wait_for_turn_then_run(job);
        });
      },
      [job](std::string error) { job->done(Failure{std::move(error)}); });
}

template <class T>
void Database::run_plain_in_turn(std::shared_ptr<PlainJob<T>> job, bool write_turn) {
  auto self = shared_from_this();
  acquire(
      job->deadline,
      [self, job, write_turn](std::shared_ptr<PooledConnection> pc) {
        pc->worker.post([self, pc, job, write_turn] {
          std::optional<Result<T>> out;
          {
            Lease lease(self, pc, write_turn);
            auto connection = self->ready(*pc);
            if (connection) {
              try {
                out.emplace(job->run(*connection.value(), *job));
              } catch (const SqlError& e) {
                out.emplace(Failure{e.what()});
              }
            } else {
              out.emplace(connection.failure());
            }
          }  // the connection and the write turn are back before the answer leaves
          job->done(std::move(*out));
        });
      },
      [self, job, write_turn](std::string error) {
        if (write_turn) self->pass_write_turn();
        job->done(Failure{std::move(error)});
      });
}

void Database::execute(std::string sql, Json values, Origin origin, std::function<void(Result<ExecuteResult>)> done) {
  auto job = std::make_shared<PlainJob<ExecuteResult>>();
  job->sql = std::move(sql);
  job->values = std::move(values);
  job->origin = std::move(origin);
  job->deadline = Clock::now() + options_.acquire_timeout;
  job->run = [](Connection& c, const PlainJob<ExecuteResult>& j) {
    return c.execute(j.sql, j.values, Context::Plain, j.origin.stop.get());
  };
  job->done = std::move(done);
  run_plain(std::move(job));
}

void Database::select(std::string sql, Json values, Origin origin, std::function<void(Result<std::string>)> done) {
  auto job = std::make_shared<PlainJob<std::string>>();
  job->sql = std::move(sql);
  job->values = std::move(values);
  job->origin = std::move(origin);
  job->deadline = Clock::now() + options_.acquire_timeout;
  job->run = [](Connection& c, const PlainJob<std::string>& j) {
    return c.select_text(j.sql, j.values, Context::Plain, j.origin.stop.get());
  };
  job->done = std::move(done);
  run_plain(std::move(job));
}

void Database::begin(std::string window, std::function<void(Result<std::shared_ptr<Transaction>>)> done) {
  auto w = std::make_shared<TurnWaiter>();
  w->window = std::move(window);
  w->transaction = true;
  w->deadline = Clock::now() + options_.acquire_timeout;
  std::weak_ptr<Database> weak = weak_from_this();
  w->go = [weak, deadline = w->deadline, done](bool) {
    if (auto self = weak.lock()) self->start_begin(deadline, done);
  };
  w->failed = [done](std::string error) { done(Failure{std::move(error)}); };
  wait_for_turn(w);
}

void Database::wait_for_turn(const std::shared_ptr<TurnWaiter>& w) {
  enum { Queued, Closed, Now, Beside } what = Queued;
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      what = Closed;
    } else if (!w->transaction && writing_ && writer_is_transaction_ && writer_window_ == w->window) {
      what = Beside;
    } else if (!writing_) {
      writing_ = true;
      writer_window_ = w->window;
      writer_is_transaction_ = w->transaction;
      what = Now;
    } else {
      write_queue_.push_back(w);
      std::weak_ptr<Database> weak = weak_from_this();
      w->timer = timer_->at(w->deadline, [weak, w] {
        auto self = weak.lock();
        if (!self) return;
        {
          std::lock_guard guard(self->mutex_);
          auto it = std::find(self->write_queue_.begin(), self->write_queue_.end(), w);
          if (it == self->write_queue_.end()) return;  // its turn came meanwhile
          self->write_queue_.erase(it);
        }
        w->failed(kPoolTimedOut);
      });
    }
  }
  switch (what) {
    case Closed:
      w->failed("database closed: " + url_);
      break;
    case Now:
      w->go(true);
      break;
    case Beside:
      w->go(false);
      break;
    case Queued:
      break;
  }
}

void Database::pass_write_turn() {
  std::shared_ptr<TurnWaiter> next;
  std::vector<std::shared_ptr<TurnWaiter>> beside;
  {
    std::lock_guard lock(mutex_);
    if (!closed_ && !write_queue_.empty()) {
      next = write_queue_.front();
      write_queue_.pop_front();
      writer_window_ = next->window;
      writer_is_transaction_ = next->transaction;
      if (next->transaction) {
        // Plain writes of the same window no longer wait behind its transaction.
        for (auto it = write_queue_.begin(); it != write_queue_.end();) {
          if (!(*it)->transaction && (*it)->window == next->window) {
            beside.push_back(*it);
            it = write_queue_.erase(it);
          } else {
            ++it;
          }
        }
      }
    } else {
      writing_ = false;
      writer_window_.clear();
      writer_is_transaction_ = false;
    }
  }
  if (!next) return;
  timer_->cancel(next->timer);
  for (auto& b : beside) timer_->cancel(b->timer);
  next->go(true);
  for (auto& b : beside) b->go(false);
}

void Database::start_begin(Clock::time_point deadline, std::function<void(Result<std::shared_ptr<Transaction>>)> done) {
  auto self = shared_from_this();
  acquire(
      deadline,
      [self, done](std::shared_ptr<PooledConnection> pc) {
        pc->worker.post([self, pc, done] {
          Failure failed;
          {
            Lease lease(self, pc, true);
            auto connection = self->ready(*pc);
            if (!connection) {
              failed = connection.failure();
            } else {
              try {
                connection.value()->run_script("BEGIN IMMEDIATE");
                done(std::make_shared<Transaction>(std::move(lease)));
                return;
              } catch (const SqlError& e) {
                failed.text = e.what();
              }
            }
          }  // connection and write turn are back before the failure is answered
          done(std::move(failed));
        });
      },
      [self, done](std::string error) {
        self->pass_write_turn();
        done(Failure{std::move(error)});
      });
}

void Database::close() {
  std::vector<std::shared_ptr<PooledConnection>> idle;
  std::deque<std::shared_ptr<ConnWaiter>> waiters;
  std::deque<std::shared_ptr<TurnWaiter>> turns;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    idle.swap(idle_);
    for (const auto& pc : idle) all_.erase(std::remove(all_.begin(), all_.end(), pc), all_.end());
    waiters.swap(waiters_);
    turns.swap(write_queue_);
  }
  const std::string text = "database closed: " + url_;
  for (auto& w : waiters) {
    timer_->cancel(w->timer);
    w->failed(text);
  }
  for (auto& w : turns) {
    timer_->cancel(w->timer);
    w->failed(text);
  }
  idle.clear();  // closes them; their workers finish what was posted first
}

// --- Transaction ---------------------------------------------------------------------------------

Transaction::Transaction(Lease lease) : lease_(std::make_shared<Lease>(std::move(lease))) {
  pc_ = lease_->shared_pooled();
  changes_at_begin_ = pc_->conn->total_changes();
}

Transaction::~Transaction() {
  if (!lease_) return;
  // Still open: roll back on its connection, then give the connection and the write turn back.
  std::shared_ptr<Lease> lease = std::move(lease_);
  PooledConnection& pc = lease->pooled();
  pc.worker.post([lease] {
    PooledConnection& p = lease->pooled();
    if (p.conn) p.conn->roll_back_quietly();
  });
}

void Transaction::run(std::function<void(Transaction&)> job) {
  pc_->worker.post([self = shared_from_this(), job = std::move(job)] { job(*self); });
}

Connection& Transaction::connection() { return *pc_->conn; }

void Transaction::end() { lease_.reset(); }

void Transaction::check_still_open() {
  if (!open()) throw SqlError("the transaction has ended");
}

ExecuteResult Transaction::execute(std::string_view sql, const Json& values) {
  check_still_open();
  Connection& c = connection();
  try {
    ExecuteResult r = c.execute(sql, values, Context::InTransaction, stop_.get());
    if (!c.in_transaction()) {
      end();
      throw SqlError("the statement ended the transaction");
    }
    return r;
  } catch (const SqlError&) {
    if (!c.in_transaction()) end();  // SQLite rolled the transaction back itself
    throw;
  }
}

std::string Transaction::select(std::string_view sql, const Json& values) {
  check_still_open();
  Connection& c = connection();
  try {
    std::string rows = c.select_text(sql, values, Context::InTransaction, stop_.get());
    if (!c.in_transaction()) {
      end();
      throw SqlError("the statement ended the transaction");
    }
    return rows;
  } catch (const SqlError&) {
    if (!c.in_transaction()) end();
    throw;
  }
}

void Transaction::commit() {
  check_still_open();
  Connection& c = connection();
  try {
    c.run_script("COMMIT");
  } catch (const SqlError&) {
    // A COMMIT that failed may leave the transaction open: roll it back, so none of its changes
    // remain and the connection goes back clean.
    c.roll_back_quietly();
    end();
    throw;
  }
  if (c.total_changes() != changes_at_begin_) c.write_landed();
  end();
}

void Transaction::rollback() {
  check_still_open();
  Connection& c = connection();
  try {
    c.run_script("ROLLBACK");
  } catch (const SqlError&) {
    c.roll_back_quietly();
    end();
    throw;
  }
  end();
}

// --- DbInstances ---------------------------------------------------------------------------------

std::shared_ptr<Database> DbInstances::find(const std::string& url) const {
  std::shared_lock lock(mutex_);
  auto it = databases_.find(url);
  return it == databases_.end() ? nullptr : it->second;
}

void DbInstances::insert(const std::shared_ptr<Database>& db) {
  std::unique_lock lock(mutex_);
  databases_[db->url()] = db;
}

std::shared_ptr<Database> DbInstances::remove(const std::string& url) {
  std::unique_lock lock(mutex_);
  auto it = databases_.find(url);
  if (it == databases_.end()) return nullptr;
  auto db = it->second;
  databases_.erase(it);
  return db;
}

std::vector<std::shared_ptr<Database>> DbInstances::remove_all() {
  std::unique_lock lock(mutex_);
  std::vector<std::shared_ptr<Database>> out;
  for (auto& [url, db] : databases_) out.push_back(db);
  databases_.clear();
  return out;
}

}  // namespace kelpa::fw::sql
