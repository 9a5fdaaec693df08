#include "sql_connection.h"

#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <utility>

#include "sql_snippet.h"
#include "sql_vacuum_output.h"

namespace kelpa::fw::sql {
namespace {

// What the authorizer saw while a statement was prepared.
constexpr unsigned kTransactionControl = 1;  // BEGIN, COMMIT, END, ROLLBACK
constexpr unsigned kSavepoint = 2;           // SAVEPOINT, RELEASE, ROLLBACK TO
constexpr unsigned kTransactionPragma = 4;   // sets a pragma that lasts until the transaction ends

// How many steps of a statement's program run between two looks at its stop flag.
constexpr int kStepsPerStopCheck = 1000;

// Pragmas that take an argument only to say what to report, never to change a setting.
constexpr const char* kReportingPragmas[] = {
    "table_info",  "table_xinfo",      "table_list",        "index_list",      "index_info",
    "index_xinfo", "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check",
};

bool same_name(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

bool reporting_pragma(const char* name) {
  for (const char* r : kReportingPragmas) {
    if (same_name(name, r)) return true;
  }
  return false;
}

std::string database_error(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int extended = db ? sqlite3_extended_errcode(db) : code;
  return "error returned from database: (code: " + std::to_string(extended) + ") " + (message ? message : "");
}

}  // namespace

void DiskState::write_refused(const std::string& error) {
  std::lock_guard lock(mutex_);
  if (refusal_.empty()) refusal_ = error;
}

void DiskState::write_landed() {
  std::lock_guard lock(mutex_);
  refusal_.clear();
}

std::string DiskState::refusal() const {
  std::lock_guard lock(mutex_);
  return refusal_;
}

void DiskState::damage_found(const std::string& findings) {
  std::lock_guard lock(mutex_);
  damage_ = findings;
}

std::optional<std::string> DiskState::damage() const {
  std::lock_guard lock(mutex_);
  return damage_;
}

void StopFlag::stop(const std::string& why) {
  std::lock_guard lock(mutex_);
  if (stopped_.load(std::memory_order_relaxed)) return;
  why_ = why;
  stopped_.store(true, std::memory_order_release);
}

std::string StopFlag::why() const {
  std::lock_guard lock(mutex_);
  return why_;
}

Json ExecuteResult::to_json() const {
  Json out = Json::object();
  out["rowsAffected"] = rows_affected;
  out["lastInsertId"] = last_insert_id ? Json(*last_insert_id) : Json(nullptr);
  return out;
}

struct Connection::Prepared {
  sqlite3_stmt* stmt = nullptr;
  unsigned flags = 0;
  bool vacuum = false;
  bool writes = false;  // changes the database file
  ~Prepared() { sqlite3_finalize(stmt); }
};

Connection::Connection(std::string path, ConnectionOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
  if (!options_.disk) options_.disk = std::make_shared<DiskState>();
  if (!options_.probe) options_.probe = system_disk_probe();
}

Connection::~Connection() {
  index_.clear();
  cache_.clear();  // statements are finalized before the connection closes
  if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<Connection> Connection::open(const std::string& path, ConnectionOptions options) {
  std::unique_ptr<Connection> c(new Connection(path, std::move(options)));
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(path.c_str(), &c->db_, flags, guarded_vfs_name());
  if (rc != SQLITE_OK) {
    const int code = c->db_ ? sqlite3_extended_errcode(c->db_) : rc;
    throw SqlError("unable to open database file " + path + ": " + c->looked_at_open(code, database_error(c->db_, rc)));
  }
  // Until the connection is set up, an error of the file or the disk is looked into as one of the open.
  c->opening_ = true;
  sqlite3_extended_result_codes(c->db_, 1);
  sqlite3_busy_timeout(c->db_, static_cast<int>(c->options_.busy_timeout.count()));
  // Foreign keys are enforced on every connection; WAL lets readers and the one writer work side
  // by side; FULL makes every commit durable. trusted_schema stays on: the schema's CHECK
  // constraints call json_valid, which this SQLite refuses in an untrusted schema.
  c->run_script("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
  int on = 0;
  sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DEFENSIVE, 1, &on);
  if (!register_bounded_snippet(c->db_)) throw SqlError("unable to open database file " + path + ": no FTS5");
  sqlite3_set_authorizer(c->db_, &Connection::authorize, c.get());
  sqlite3_progress_handler(c->db_, kStepsPerStopCheck, &Connection::progress, c.get());
  // The log is copied into the database file after a commit, not inside it (see checkpoint).
  sqlite3_wal_hook(c->db_, &Connection::wal_committed, c.get());
  c->opening_ = false;
  return c;
}

int Connection::wal_committed(void* self, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) static_cast<Connection*>(self)->checkpoint_due_ = true;
  return SQLITE_OK;
}

bool Connection::take_checkpoint_due() { return std::exchange(checkpoint_due_, false); }

void Connection::checkpoint() {
  // Passive: it copies what no reader still needs and never waits; the rest goes next time.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Connection::release_cache() { sqlite3_db_release_memory(db_); }

int Connection::progress(void* raw) {
  const StopFlag* stop = static_cast<Connection*>(raw)->stop_;
  return stop && stop->stopped() ? 1 : 0;
}

int Connection::authorize(void* raw, int action, const char* a, const char* b, const char*, const char*) {
  auto* self = static_cast<Connection*>(raw);
  switch (action) {
    case SQLITE_PRAGMA: {
      // Reading a pragma is fine; the settings themselves are the host's. The pages may defer
      // foreign-key checks to the end of their own transaction (the setting ends with it).
      if (self->host_script_ || !a || !b || reporting_pragma(a)) return SQLITE_OK;
      if (same_name(a, "defer_foreign_keys")) {
        self->prepare_flags_ |= kTransactionPragma;
        return SQLITE_OK;
      }
      self->refusal_ = std::string("PRAGMA ") + a +
                       " cannot be set by a statement: the connection's settings belong to the application";
      return SQLITE_DENY;
    }
    case SQLITE_TRANSACTION:
      self->prepare_flags_ |= kTransactionControl;
      return SQLITE_OK;
    case SQLITE_SAVEPOINT:
      self->prepare_flags_ |= kSavepoint;
      return SQLITE_OK;
    case SQLITE_ATTACH: {
      // VACUUM attaches its output while it runs: an empty name for a plain VACUUM (a temporary
      // file), the target's name for VACUUM INTO. Everything else that attaches is refused.
      if (self->running_vacuum_ && a) {
        const std::string target(a);
        if (target.empty()) return SQLITE_OK;
        // A link at the name would be written through; the VFS holds the same rule for the open
        // itself, should a link appear after this look.
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
          self->refusal_ = "VACUUM INTO will not write through a symbolic link: " + target;
          return SQLITE_DENY;
        }
        if (self->options_.vacuum_into && self->options_.vacuum_into(self->path_, target)) {
          allow_vacuum_output(target);
          return SQLITE_OK;
        }
        self->refusal_ = "VACUUM INTO may write only the application's temporary backup file, not " + target;
        return SQLITE_DENY;
      }
      self->refusal_ = "ATTACH is not allowed";
      return SQLITE_DENY;
    }
    default:
      return SQLITE_OK;
  }
}

std::string Connection::error_text(int code) {
  std::string text = database_error(db_, code);
  if ((code & 0xff) == SQLITE_AUTH && !refusal_.empty()) text += ": " + refusal_;
  refusal_.clear();
  return explained(db_ ? sqlite3_extended_errcode(db_) : code, std::move(text));
}

std::string Connection::explained(int code, std::string text) {
  switch (code & 0xff) {
    case SQLITE_IOERR:
      if (code == SQLITE_IOERR_NOMEM) break;
      [[fallthrough]];
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      if (opening_) {
        text = looked_at_open(code, std::move(text));
      } else if ((code & 0xff) != SQLITE_FULL && code != SQLITE_IOERR_READ && code != SQLITE_IOERR_SHORT_READ) {
        // A full disk says so itself, and a read that failed is the disk's whatever its mount.
        text = looked_at_refused_write(std::move(text));
      }
      options_.disk->write_refused(text);
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      misread_ = true;
      if (std::string refused = options_.disk->refusal(); !refused.empty()) {
        return refused + "; what was read after it did not match: " + text;
      }
      // The engine's findings about a table's or an index's contents (a virtual table's, an
      // index entry missing) come from pages that read as well-formed: no look at the disk.
      if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return looked_at(std::move(text));
      break;
    default:
      break;
  }
  return text;
}

std::string Connection::looked_at(std::string text) {
  const char* file = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
  if (!file || !*file) return text;  // a database in memory has no disk under it
  DiskState& disk = *options_.disk;
  std::lock_guard looking(disk.look_mutex());
  // Another connection may have looked while this one waited.
  if (std::string refused = disk.refusal(); !refused.empty()) {
    return refused + "; what was read after it did not match: " + text;
  }
  std::optional<std::string> damage = disk.damage();
  if (!damage) {
    DiskLookRequest request;
    request.database = file;
    request.wal = sqlite3_filename_wal(file);
    request.vfs = guarded_vfs_name();
    request.busy_timeout = options_.busy_timeout;
    const DiskFinding found = look_at_disk(request, *options_.probe);
    if (!found.damaged) {
      disk.write_refused(found.disk_error);
      return found.disk_error + "; what was read did not match: " + text;
    }
    disk.damage_found(found.findings);
    damage = found.findings;
  }
  return damage->empty() ? text : text + "; the engine's check of the file found: " + *damage;
}

std::string Connection::looked_at_open(int code, std::string text) {
  DiskLookRequest request;
  request.database = path_;
  request.wal = path_ + "-wal";
  request.vfs = guarded_vfs_name();
  request.busy_timeout = options_.busy_timeout;
  const DiskFinding found = look_at_failed_open(request, code, *options_.probe);
  if (!found.disk_error.empty()) return found.disk_error + "; the engine's own error: " + text;
  if (found.damaged && !found.findings.empty())
    return text + "; the engine's check of the file found: " + found.findings;
  return text;
}

std::string Connection::looked_at_refused_write(std::string text) {
  const char* file = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
  if (!file || !*file) return text;  // a database in memory has no folder
  const std::string refused = read_only_refusal(file, *options_.probe);
  return refused.empty() ? text : refused + "; the engine's own error: " + text;
}

void Connection::forget_misread_pages() {
  if (std::exchange(misread_, false)) release_cache();
}

void Connection::write_landed() { options_.disk->write_landed(); }

std::int64_t Connection::total_changes() const { return sqlite3_total_changes64(db_); }

void Connection::fail(int code) {
  std::string text = error_text(code);
  forget_misread_pages();
  throw SqlError(std::move(text));
}

namespace {

std::size_t skip_blanks_and_comments(std::string_view sql, std::size_t i) {
  for (;;) {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (sql.substr(i, 2) == "--") {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else if (sql.substr(i, 2) == "/*") {
      auto end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? sql.size() : end + 2;
    } else {
      return i;
    }
  }
}

// The word at `i` (letters, digits and "_"), upper-cased; a quoted name or anything else gives
// the text up to the next blank as it stands, so it never reads as a keyword.
std::string word_at(std::string_view sql, std::size_t& i) {
  std::string word;
  const auto part_of_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  if (i < sql.size() && part_of_word(sql[i])) {
    while (i < sql.size() && part_of_word(sql[i]))
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return word;
  }
  while (i < sql.size() && !std::isspace(static_cast<unsigned char>(sql[i]))) word += sql[i++];
  return word;
}

}  // namespace

std::string first_keyword(std::string_view sql) {
  std::size_t i = skip_blanks_and_comments(sql, 0);
  std::string word;
  while (i < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) {
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    ++i;
  }
  return word;
}

bool is_vacuum_into(std::string_view sql) {
  std::size_t i = 0;
  for (int n = 0; n < 3; ++n) {
    i = skip_blanks_and_comments(sql, i);
    if (i >= sql.size()) return false;
    const std::string word = word_at(sql, i);
    if (n == 0 && word != "VACUUM") return false;
    if (n > 0 && word == "INTO") return true;
  }
  return false;
}

Connection::Prepared& Connection::prepare(std::string_view sql) {
  if (auto it = index_.find(sql); it != index_.end()) {
    cache_.splice(cache_.begin(), cache_, it->second);
    return *it->second->second;
  }
  auto p = std::make_unique<Prepared>();
  const char* tail = nullptr;
  prepare_flags_ = 0;
  refusal_.clear();
  int rc =
      sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &p->stmt, &tail);
  if (rc != SQLITE_OK) fail(rc);
  if (!p->stmt) throw SqlError("the SQL text holds no statement");
  p->flags = prepare_flags_;
  p->vacuum = first_keyword(sql) == "VACUUM";
  p->writes = !sqlite3_stmt_readonly(p->stmt) && !(p->vacuum && is_vacuum_into(sql));
  // One statement per call: whatever follows must be blanks, comments or semicolons.
  std::string_view rest = tail ? sql.substr(static_cast<std::size_t>(tail - sql.data())) : std::string_view{};
  while (!rest.empty() && (std::isspace(static_cast<unsigned char>(rest.front())) || rest.front() == ';')) {
    rest.remove_prefix(1);
  }
  if (!rest.empty()) {
    sqlite3_stmt* next = nullptr;
    int rc2 = sqlite3_prepare_v2(db_, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
    sqlite3_finalize(next);
    if (rc2 != SQLITE_OK || next) {
      throw SqlError("the SQL text holds more than one statement; send one statement per call");
    }
  }
  if (cache_.size() >= options_.statement_cache && !cache_.empty()) {
    index_.erase(cache_.back().first);
    cache_.pop_back();
  }
  cache_.emplace_front(std::string(sql), std::move(p));
  index_.emplace(cache_.front().first, cache_.begin());
  return *cache_.front().second;
}

void Connection::check_context(const Prepared& p, Context context) const {
  if (context == Context::Plain && (p.flags & (kTransactionControl | kSavepoint))) {
    throw SqlError(
        "transaction statements cannot run on their own: BEGIN, COMMIT, ROLLBACK and savepoints belong in a "
        "host transaction (begin_transaction)");
  }
  if (context == Context::Plain && (p.flags & kTransactionPragma)) {
    throw SqlError(
        "PRAGMA defer_foreign_keys lasts for a transaction: run it inside a host transaction (begin_transaction)");
  }
  if (context == Context::InTransaction && (p.flags & kTransactionControl)) {
    throw SqlError(
        "BEGIN, COMMIT and ROLLBACK cannot run inside a host transaction: end it with commit_transaction or "
        "rollback_transaction");
  }
}

void bind_json_value(sqlite3_stmt* stmt, int index, const Json& v) {
  int rc = SQLITE_OK;
  switch (v.type()) {
    case Json::value_t::null:
      rc = sqlite3_bind_null(stmt, index);
      break;
    case Json::value_t::boolean:
      rc = sqlite3_bind_int64(stmt, index, v.get<bool>() ? 1 : 0);
      break;
    case Json::value_t::number_integer:
      rc = sqlite3_bind_int64(stmt, index, v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned: {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        rc = sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(u));
      } else {
        rc = sqlite3_bind_double(stmt, index, static_cast<double>(u));
      }
      break;
    }
    case Json::value_t::number_float:
      rc = sqlite3_bind_double(stmt, index, v.get<double>());
      break;
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    default: {
      // Arrays and objects travel as their compact JSON text (the schema keeps JSON in TEXT).
      const std::string text = dump_json(v);
      rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
  }
  if (rc != SQLITE_OK) {
    throw SqlError(database_error(sqlite3_db_handle(stmt), rc));
  }
}

Json row_to_json(sqlite3_stmt* stmt) {
  Json row = Json::object();
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    Json value;
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER:
        value = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
        break;
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt, i);
        value = std::isfinite(d) ? Json(d) : Json(nullptr);
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        break;
      }
      default:  // NULL, BLOB
        value = nullptr;
        break;
    }
    row[name ? name : ""] = std::move(value);
  }
  return row;
}

// The row as `row_to_json` gives it, written as JSON text (a repeated column name is written twice;
// a reader keeps the last value, as the tree does).
void append_row_json(std::string& out, sqlite3_stmt* stmt) {
  out.push_back('{');
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i) {
    if (i > 0) out.push_back(',');
    const char* name = sqlite3_column_name(stmt, i);
    append_json_string(out, name ? name : "");
    out.push_back(':');
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER: {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
        out.append(buf, r.ptr);
        break;
      }
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt, i);
        if (std::isfinite(d)) {
          append_json(out, Json(d));
        } else {
          out += "null";
        }
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        append_json_string(out, std::string_view(text ? text : "",
                                                 text ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)) : 0));
        break;
      }
      default:  // NULL, BLOB
        out += "null";
        break;
    }
  }
  out.push_back('}');
}

void Connection::bind_all(Prepared& p, const Json& values) {
  if (!values.is_array()) throw SqlError("the values of a statement must be an array");
  int index = 1;
  for (const Json& v : values) bind_json_value(p.stmt, index++, v);
}

namespace {

std::string stopped_text(const StopFlag& stop) { return "the statement was stopped: " + stop.why(); }

}  // namespace

void Connection::step_all(Prepared& p, const StopFlag* stop, const std::function<void(sqlite3_stmt*)>& row) {
  if (stop && stop->stopped()) {
    sqlite3_clear_bindings(p.stmt);
    throw SqlError(stopped_text(*stop));
  }
  running_vacuum_ = p.vacuum;
  stop_ = stop;
  refusal_.clear();
  int rc;
  while ((rc = sqlite3_step(p.stmt)) == SQLITE_ROW) {
    if (row) row(p.stmt);
    if (stop && stop->stopped()) {
      rc = SQLITE_INTERRUPT;
      break;
    }
  }
  if (running_vacuum_) allow_vacuum_output({});
  running_vacuum_ = false;
  stop_ = nullptr;
  if (rc == SQLITE_DONE) {
    sqlite3_reset(p.stmt);
    sqlite3_clear_bindings(p.stmt);
    return;
  }
  // before the reset, which may touch the message
  std::string text = (rc & 0xff) == SQLITE_INTERRUPT && stop && stop->stopped() ? stopped_text(*stop) : error_text(rc);
  sqlite3_reset(p.stmt);
  sqlite3_clear_bindings(p.stmt);
  forget_misread_pages();
  throw SqlError(text);
}

Connection::Prepared& Connection::ready(std::string_view sql, const Json& values, Context context) {
  Prepared& p = prepare(sql);
  check_context(p, context);
  try {
    bind_all(p, values);
  } catch (...) {
    sqlite3_clear_bindings(p.stmt);
    throw;
  }
  return p;
}

bool Connection::writes(std::string_view sql, Context context) {
  Prepared& p = prepare(sql);
  check_context(p, context);
  return p.writes;
}

ExecuteResult Connection::execute(std::string_view sql, const Json& values, Context context, const StopFlag* stop) {
  Prepared& p = ready(sql, values, context);
  const auto before = sqlite3_total_changes64(db_);
  step_all(p, stop, nullptr);
  // Outside a transaction a statement that changed rows has committed them.
  if (context == Context::Plain && sqlite3_total_changes64(db_) != before) write_landed();
  ExecuteResult r;
  // SQLite keeps the count of the last INSERT, UPDATE or DELETE across other statements; a
  // statement that changed nothing changed no rows.
  r.rows_affected = sqlite3_total_changes64(db_) == before ? 0 : static_cast<std::uint64_t>(sqlite3_changes64(db_));
  r.last_insert_id = sqlite3_last_insert_rowid(db_);
  if (context == Context::Plain) ensure_no_transaction();
  return r;
}

Json Connection::select(std::string_view sql, const Json& values, Context context, const StopFlag* stop) {
  Prepared& p = ready(sql, values, context);
  Json rows = Json::array();
  step_all(p, stop, [&](sqlite3_stmt* s) { rows.push_back(row_to_json(s)); });
  if (context == Context::Plain) ensure_no_transaction();
  return rows;
}

std::string Connection::select_text(std::string_view sql, const Json& values, Context context, const StopFlag* stop) {
  Prepared& p = ready(sql, values, context);
  std::string out = "[";
  step_all(p, stop, [&](sqlite3_stmt* s) {
    if (out.size() > 1) out.push_back(',');
    append_row_json(out, s);
  });
  out.push_back(']');
  if (context == Context::Plain) ensure_no_transaction();
  return out;
}

void Connection::run_script(const std::string& script) {
  refusal_.clear();
  char* message = nullptr;
  host_script_ = true;
  int rc = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message);
  host_script_ = false;
  if (rc != SQLITE_OK) {
    const int code = sqlite3_extended_errcode(db_);
    std::string text = "error returned from database: (code: " + std::to_string(code) + ") " +
                       (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    text = explained(code, std::move(text));
    forget_misread_pages();
    throw SqlError(text);
  }
}

void Connection::ensure_no_transaction() {
  // A pooled connection goes back to the pool outside any transaction, whatever ran on it.
  if (in_transaction()) {
    roll_back_quietly();
    throw SqlError("the statement left a transaction open; it was rolled back");
  }
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Connection::roll_back_quietly() {
  if (!in_transaction()) return true;
  return sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && !in_transaction();
}

}  // namespace kelpa::fw::sql
