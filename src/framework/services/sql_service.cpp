/*
 * Turns page commands into work on pools of SQLite connections, mostly answered later from
 * callbacks. A load opens a registered URL, runs its migrations on one connection and puts the
 * database in the shared registry, where execute, select and close look it up. A plain statement
 * is listed as running before it is handed to its database and taken off in its callback; in
 * between, a newer request or a window event can raise its stop flag. Commands, callbacks and the
 * window observer share one SqlCore by shared pointer, so they don't need the service object.
 */
#include "sql_service.h"

#include <mutex>

#include "framework/core/platform.h"
#include "sql_running.h"

namespace kelpa::fw {
namespace {

using sql::Database;
using sql::DbInstances;

// What the service shares with the jobs it starts; outlives the service while they run.
struct SqlCore {
  SqlServiceOptions options;
  std::shared_ptr<DbInstances> databases = std::make_shared<DbInstances>();
  std::shared_ptr<Timer> timer = std::make_shared<Timer>();
  sql::RunningStatements running;

  std::mutex mutex;                                            // guards the two maps below
  std::map<std::string, std::vector<Responder>> loading;       // loads under way, by URL
  std::map<std::string, std::vector<sql::Migration>> pending;  // migrations not yet applied, by URL
};

std::string database_path(const std::string& url) {
  const std::string scheme = kSqlUrlScheme;
  // The prefix must sit at index 0 and a slash must follow it: "sqlite:/data/a.db" gives
  // "/data/a.db", while "sqlite:a.db" and a bare "sqlite:" are refused.
  if (url.rfind(scheme, 0) != 0 || url.size() == scheme.size() || url[scheme.size()] != '/') {
    throw CommandError("invalid database URL " + url + ": expected \"" + scheme + "\" followed by an absolute path");
  }
  return url.substr(scheme.size());
}

// The values of a statement: an array, or nothing (no values).
Json statement_values(const Args& args) {
  const Json* v = args.optional_value("values");
  if (!v) return Json::array();
  if (!v->is_array()) args.fail("values", "expected an array, found " + Args::describe(*v));
  return *v;
}

// The origin of a plain statement, registered among the running ones; `finish` it once answered.
sql::Origin origin_of(SqlCore& core, const Call& call, const Args& args) {
  std::string key;
  if (const Json* v = args.optional_value("supersede")) {
    if (!v->is_string()) args.fail("supersede", "expected a string, found " + Args::describe(*v));
    key = v->get<std::string>();
  }
  const std::string& window = call.inv.window_label;
  // The window label comes from the call, not from the page's arguments, so a key reaches only
  // statements of the sending window. Older ones are stopped here, before the new one is queued.
  return sql::Origin{window, core.running.start(window, key)};
}

std::shared_ptr<Database> loaded(const SqlCore& core, const std::string& url) {
  auto db = core.databases->find(url);
  if (!db) throw CommandError("database not loaded: " + url);
  return db;
}

// Ends a load, whether it worked or not, and answers every request that gathered in `loading`
// meanwhile. The waiters are moved out under the lock and answered after it is released.
void finish_load(const std::shared_ptr<SqlCore>& core, const std::shared_ptr<Database>& db,
                 const Result<void>& migrated) {
  std::vector<Responder> waiters;
  {
    std::lock_guard lock(core->mutex);
    waiters = std::move(core->loading[db->url()]);
    core->loading.erase(db->url());
    // Both changes happen under the lock that load() takes for its second look, so a request finds
    // either the load under way or the finished database. After a failure the pending migrations
    // stay for the next try.
    if (migrated) {
      core->pending.erase(db->url());
      core->databases->insert(db);
    }
  }
  // A failed database never entered the registry, so no later close command would reach it.
  if (!migrated) db->close();
  for (auto& r : waiters) {
    r.respond(migrated ? Answer::success(db->url()) : Answer::failure(migrated.error()));
  }
}

// A load failure always says something.
Failure load_failure(const std::string& error) {
  return Failure{error.empty() ? "the database could not be loaded" : error};
}

void load(const std::shared_ptr<SqlCore>& core, Call& call, Responder responder) {
  const std::string url = call.args().text("db");
  auto config = core->options.databases.find(url);
  if (config == core->options.databases.end()) {
    throw CommandError("refusing to load " + url + ": not a database of this application");
  }
  // Throws before the request joins `loading`; an entry left there would make later loads wait for
  // an answer.
  const std::string path = database_path(url);
  if (core->databases->find(url)) {
    responder.respond(Answer::success(url));
    return;
  }
  std::vector<sql::Migration> migrations;
  {
    std::lock_guard lock(core->mutex);
    // The first look ran without the lock, and finish_load may have inserted the database since.
    // Without this second look the URL would be opened twice.
    if (core->databases->find(url)) {  // a load finished just now
      responder.respond(Answer::success(url));
      return;
    }
    auto& waiting = core->loading[url];
    waiting.push_back(responder);
    // The first request makes the size 1 and goes on to open the database; a second makes it 2 and
    // returns, and finish_load answers both.
    if (waiting.size() > 1) return;  // the load under way answers this request too
    auto p = core->pending.find(url);
    // Copied, not moved, because a failed load must leave the list intact.
    if (p != core->pending.end()) migrations = p->second;
  }

  sql::PoolOptions pool;
  pool.max_connections = core->options.max_connections;
  pool.acquire_timeout = core->options.acquire_timeout;
  pool.release_idle_after = core->options.release_idle_after;
  pool.connection.busy_timeout = core->options.busy_timeout;
  pool.connection.vacuum_into = config->second.vacuum_into;
  pool.connection.probe = core->options.disk_probe;
  auto db = Database::create(url, path, pool, core->timer);
  const std::vector<std::string> after = config->second.after_migrations;
  // Both callbacks end in finish_load, which alone empties the waiter list. Their captures keep
  // the core and the database alive until then.
  db->with_connection(
      [core, db, migrations, after](sql::Connection& c) {
        Result<void> migrated;
        try {
          sql::apply_migrations(c, migrations);
          for (const auto& statement : after) c.run_script(statement);
        } catch (const sql::SqlError& e) {
          // A failing `after_migrations` statement lands here too and fails the whole load, so the
          // migrations remain pending.
          migrated = load_failure(e.what());
        }
        finish_load(core, db, migrated);
      },
      [core, db](const std::string& error) { finish_load(core, db, load_failure(error)); });
}

void execute(const std::shared_ptr<SqlCore>& core, Call& call, Responder responder) {
  Args args = call.args();
  const std::string url = args.text("db");
  std::string query = args.text("query");
  Json values = statement_values(args);
  auto db = loaded(*core, url);
  // Registered last: had the checks above thrown after this, the entry would stay listed with no
  // callback to finish it.
  sql::Origin origin = origin_of(*core, call, args);
  // Taken before `origin` is moved into the call; the callback needs it to find its entry.
  auto flag = origin.stop;
  db->execute(std::move(query), std::move(values), std::move(origin),
              [core, flag, responder](const Result<sql::ExecuteResult>& r) {
                // Removes the entry by flag, not by key, so a superseded statement that answers
                // late leaves its successor listed. This precedes the answer, so the statement is
                // off the list once the page hears of it.
                core->running.finish(flag);
                responder.respond(r ? Answer::success(r->to_json()) : Answer::failure(r.error()));
              });
}

void select(const std::shared_ptr<SqlCore>& core, Call& call, Responder responder) {
  Args args = call.args();
  const std::string url = args.text("db");
  std::string query = args.text("query");
  Json values = statement_values(args);
  auto db = loaded(*core, url);
  sql::Origin origin = origin_of(*core, call, args);
  auto flag = origin.stop;
  db->select(std::move(query), std::move(values), std::move(origin), [core, flag, responder](Result<std::string> r) {
    core->running.finish(flag);
    responder.respond(r ? Answer::success_text(std::move(r).value()) : Answer::failure(r.error()));
  });
}

// Stops the plain statements of a window whose page is gone.
class PageWatch final : public WindowObserver {
 public:
  explicit PageWatch(std::shared_ptr<SqlCore> core) : core_(std::move(core)) {}
  void on_event(Application&, const std::string& label, Window*, const WindowEvent& event) override {
    if (event.kind == WindowEventKind::PageGone || event.kind == WindowEventKind::Destroyed) {
      core_->running.stop_window(label, sql::kPageGoneReason);
    }
  }

 private:
  std::shared_ptr<SqlCore> core_;
};

Json close(const std::shared_ptr<SqlCore>& core, Call& call) {
  const auto url = call.args().optional_text("db");
  std::vector<std::shared_ptr<Database>> closing;
  if (url) {
    // Removal comes before closing, so new statements are told the database isn't loaded. An
    // unknown or already closed URL leaves `closing` empty, and the command answers false.
    if (auto db = core->databases->remove(*url)) closing.push_back(db);
  } else {
    closing = core->databases->remove_all();
  }
  for (auto& db : closing) db->close();
  return !closing.empty();
}

class SqlService final : public Service {
 public:
  explicit SqlService(SqlServiceOptions options) : core_(std::make_shared<SqlCore>()) {
    core_->options = std::move(options);
    // Filled without the lock, since no command can reach the core before the constructor returns.
    for (const auto& [url, config] : core_->options.databases) core_->pending[url] = config.migrations;
  }

  // The pools close when the application goes away.
  ~SqlService() override {
    for (auto& db : core_->databases->remove_all()) db->close();
  }

  std::string name() const override { return "sql"; }

  void register_commands(CommandTable& table) override {
    auto core = core_;
    table.deferred("sql.load", [core](Call& c, Responder r) { load(core, c, std::move(r)); });
    // Statements carry note text and the id lists of actions over many notes.
    table.deferred(
        "sql.execute", [core](Call& c, Responder r) { execute(core, c, std::move(r)); }, kContentRequestLimit);
    table.deferred(
        "sql.select", [core](Call& c, Responder r) { select(core, c, std::move(r)); }, kContentRequestLimit);
    table.sync("sql.close", [core](Call& c) { return close(core, c); });
  }

  void start(Application& app) override {
    // The same registry object, not a copy: what sql.load adds or sql.close removes shows there at
    // once.
    app.states().manage<DbInstances>(core_->databases);
    app.platform().observe_windows(std::make_shared<PageWatch>(core_));
  }

 private:
  std::shared_ptr<SqlCore> core_;
};

}  // namespace

std::unique_ptr<Service> make_sql_service(SqlServiceOptions options) {
  return std::make_unique<SqlService>(std::move(options));
}

}  // namespace kelpa::fw
