#pragma once
// One SQLite connection as the SQL service uses it: opened with foreign keys on, WAL journal with
// synchronous FULL, a busy timeout and DEFENSIVE mode; an authorizer that refuses ATTACH (and so
// VACUUM INTO) except into the files the program allows, never through a symbolic link at the
// name (sql_vacuum_output.h), and refuses the pages' statements any change of the connection's
// settings (PRAGMA with a value); a progress handler through which a request's StopFlag ends its
// statement; the bounded snippet() (sql_snippet.h); a small cache of prepared statements. A
// Connection is used by one thread at a time (its pool's worker).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/json.h"
#include "sql_disk_look.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kelpa::fw::sql {

// A failure of a statement or of the database, as one line: for errors that SQLite reports,
// "error returned from database: (code: N) <SQLite's message>".
class SqlError : public std::runtime_error {
 public:
  explicit SqlError(std::string message) : std::runtime_error(std::move(message)) {}
};

// The answer of a statement that was executed: rows it changed and the connection's last
// inserted row id afterwards. On the wire: {"rowsAffected", "lastInsertId"} in this order.
struct ExecuteResult {
  std::uint64_t rows_affected = 0;
  std::optional<std::int64_t> last_insert_id;

  Json to_json() const;
};

// What the disk under one database last did, shared by the database's connections. A disk that
// stops taking writes often goes on answering reads with what it held before, or with nothing, so
// pages read after a refused write may not match one another, and SQLite reports the file as
// malformed while the file itself is whole. Until a write lands again, such a report is said as
// what it is: the refused write first (its code is the one a caller acts on), the engine's
// finding after it. A malformed report with no refused write before it makes the connection look
// at the disk (sql_disk_look.h); what that look finds is kept here the same way, so one failing
// disk is looked at once, not at every statement.
class DiskState {
 public:
  void write_refused(const std::string& error);
  void write_landed();
  // The error of the write refused (or of the look that found the disk failing) since the last
  // write that landed; empty when none was.
  std::string refusal() const;

  // Held while one connection looks at the disk, so that the others wait for what it finds.
  std::mutex& look_mutex() { return look_mutex_; }
  // The engine's check found the file damaged (`findings`: what it found, may be empty): later
  // reports of it are said with the same findings, without another look.
  void damage_found(const std::string& findings);
  std::optional<std::string> damage() const;

 private:
  mutable std::mutex mutex_;
  std::string refusal_;
  std::optional<std::string> damage_;
  std::mutex look_mutex_;
};

struct ConnectionOptions {
  std::chrono::milliseconds busy_timeout{5000};
  std::size_t statement_cache = 64;
  // Whether VACUUM INTO may write `target` (the file name exactly as the statement gives it) for
  // the database at `database_path`. Unset: VACUUM INTO is refused everywhere.
  std::function<bool(const std::string& database_path, const std::string& target)> vacuum_into;
  // Shared by the connections of one database; unset: each connection keeps one of its own.
  std::shared_ptr<DiskState> disk;
  // How the disk is looked at when the engine calls the file malformed; unset: the real looks.
  std::shared_ptr<DiskProbe> probe;
};

// Asks one request's statement to stop. Set from any thread; the connection running the statement
// sees it between two steps of the statement's program and ends it with SQLITE_INTERRUPT. It
// belongs to one request, so unlike sqlite3_interrupt it can never stop another request's
// statement that happens to run on the same connection a moment later.
class StopFlag {
 public:
  // The first reason given wins.
  void stop(const std::string& why);
  bool stopped() const { return stopped_.load(std::memory_order_acquire); }
  std::string why() const;

 private:
  std::atomic<bool> stopped_{false};
  mutable std::mutex mutex_;
  std::string why_;
};

// Where a statement runs. Plain statements run on a pooled connection outside any transaction, so
// statements that open or end one are refused there; inside a host transaction, BEGIN, COMMIT
// and ROLLBACK are refused (the transaction commands end it), savepoints are allowed.
enum class Context { Plain, InTransaction };

class Connection {
 public:
  // Opens (creating it when missing) the database file at `path`; throws SqlError.
  static std::unique_ptr<Connection> open(const std::string& path, ConnectionOptions options);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // One statement of a page with positional values (see bind_json_value). Throws SqlError; a
  // statement whose `stop` flag is set (before or while it runs) fails with the flag's reason.
  ExecuteResult execute(std::string_view sql, const Json& values, Context context, const StopFlag* stop = nullptr);
  // One statement; every result row as a JSON object in column order (see row_to_json).
  Json select(std::string_view sql, const Json& values, Context context, const StopFlag* stop = nullptr);
  // The same rows as the JSON text of that array, written row by row (what goes to a page: a
  // list of a hundred thousand notes is never built as a tree).
  std::string select_text(std::string_view sql, const Json& values, Context context, const StopFlag* stop = nullptr);
  // Whether the statement changes the database file, so that it needs the write lock. VACUUM INTO
  // only reads it. Prepares the statement (it stays cached); throws SqlError as execute would.
  bool writes(std::string_view sql, Context context);
  // A script of the host's own: several statements without values (migrations, BEGIN, COMMIT),
  // not bound by the rules for the pages' statements. Throws SqlError.
  void run_script(const std::string& script);

  // SQLite would copy the write-ahead log into the database file inside the commit that grows it
  // past 1,000 pages, so that the commit of a write over every note (hundreds of thousands of
  // pages) answered only after the copy. The log is copied after the answer instead: a commit on
  // this connection that leaves at least that many pages in the log makes this true, once.
  bool take_checkpoint_due();
  // Copies the log into the database file as far as the readers allow; never waits, never throws.
  void checkpoint();
  // Frees the pages this connection keeps cached (none is in use between statements).
  void release_cache();
  static constexpr int kCheckpointPages = 1000;

  // A transaction of this connection committed the rows it changed: the disk took the writes.
  void write_landed();
  // Rows changed by INSERT, UPDATE and DELETE since the connection opened.
  std::int64_t total_changes() const;

  // True while a transaction is open on this connection.
  bool in_transaction() const;
  // Rolls back an open transaction; never throws (a connection it fails on should be dropped).
  bool roll_back_quietly();
  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }

 private:
  struct Prepared;
  Connection(std::string path, ConnectionOptions options);
  Prepared& prepare(std::string_view sql);
  void check_context(const Prepared& p, Context context) const;
  void bind_all(Prepared& p, const Json& values);
  // Prepares `sql`, checks it may run in `context` and binds `values` (bindings cleared on failure).
  Prepared& ready(std::string_view sql, const Json& values, Context context);
  // Steps to the end; `row` (when set) sees each result row. Resets the statement.
  void step_all(Prepared& p, const StopFlag* stop, const std::function<void(sqlite3_stmt*)>& row);
  std::string error_text(int code);
  // `text` (SQLite's error of extended code `code`) as the disk state explains it, which the error
  // updates in turn.
  std::string explained(int code, std::string text);
  // `text`, a report of a malformed file that no refused write explains, as the look at the disk
  // finds it (sql_disk_look.h).
  std::string looked_at(std::string text);
  // `text`, the engine's error of extended code `code` while the file is opened, with what a look at
  // the disk finds in front of it (sql_disk_look.h, look_at_failed_open); unchanged when it finds
  // nothing of its own.
  std::string looked_at_open(int code, std::string text);
  // `text`, the engine's error of a write refused while the program runs, with the folder's refusal
  // in front when its file system is mounted read-only (sql_disk_look.h, read_only_refusal).
  std::string looked_at_refused_write(std::string text);
  // Frees the pages cached before a malformed report, once no statement holds them: they may be
  // the ones that did not match.
  void forget_misread_pages();
  [[noreturn]] void fail(int code);
  void ensure_no_transaction();
  static int authorize(void* self, int action, const char* a, const char* b, const char* c, const char* d);
  static int progress(void* self);
  static int wal_committed(void* self, sqlite3* db, const char* name, int pages);

  std::string path_;
  ConnectionOptions options_;
  sqlite3* db_ = nullptr;
  // Most recently used first; the map points into the list.
  std::list<std::pair<std::string, std::unique_ptr<Prepared>>> cache_;
  std::unordered_map<std::string_view, decltype(cache_)::iterator> index_;
  unsigned prepare_flags_ = 0;  // what the authorizer saw while a statement was prepared
  bool running_vacuum_ = false;
  bool host_script_ = false;        // run_script is running: the host's own statements
  const StopFlag* stop_ = nullptr;  // of the statement being stepped
  std::string refusal_;             // why the authorizer last refused
  bool checkpoint_due_ = false;     // set by a commit on this connection's thread
  bool misread_ = false;            // a malformed report came since the pages were last freed
  bool opening_ = false;            // open() is setting the connection up
};

// Binds one JSON value to parameter `index` (from 1): null as NULL; true/false as 1/0; an
// integer in the signed 64-bit range as INTEGER, a larger one as REAL; a number written with a
// fraction or an exponent as REAL; a string as TEXT; an array or an object as TEXT holding its
// compact JSON text. Throws SqlError when SQLite refuses the binding.
void bind_json_value(sqlite3_stmt* stmt, int index, const Json& value);

// The current row as a JSON object, one key per column in column order (a later column of the
// same name replaces the earlier value): INTEGER as an integer, REAL as a number (NaN and the
// infinities as null), TEXT as a string, NULL and BLOB as null.
Json row_to_json(sqlite3_stmt* stmt);
void append_row_json(std::string& out, sqlite3_stmt* stmt);

// The first keyword of a statement (comments and blanks skipped), upper-cased.
std::string first_keyword(std::string_view sql);

// True for "VACUUM [schema] INTO ...".
bool is_vacuum_into(std::string_view sql);

}  // namespace kelpa::fw::sql
