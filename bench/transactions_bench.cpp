// The transaction bridge's cost: one statement from a page request to its answer (parsing, routing,
// the hop to the connection's worker and back to the main thread, the encoded answer) against the
// same statement on a bare SQLite connection with the same settings, in the same run; and a whole
// transaction of 100 small inserts. Run: cmake -DKELPA_BUILD_BENCHMARKS=ON, then
// build/bench/kelpa_bench --benchmark_filter=Transaction
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/app_identifier.h"
#include "app/manifest.h"
#include "app/states.h"
#include "commands/dispatcher.h"
#include "fake_platform.h"
#include "framework/core/app.h"
#include "framework/services/sql_service.h"
#include "transactions/transaction_registry.h"

namespace {

using kelpa::fw::Json;
namespace stdfs = std::filesystem;

// A whole app over a fresh database in its own temporary folder, with call() as a page's blocking
// request. The counter table starts with the row id 1 that the timed UPDATE changes.
struct Bench {
  Bench() {
    // mkdtemp writes the final name over the X characters, so it needs a string that can be
    // changed.
    std::string tmpl = (stdfs::temp_directory_path() / "kelpa-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    url = "sqlite:" + (dir / "bench.db").string();
    kelpa::record_app_identifier(kelpa::kAppIdentifier);
    kelpa::fw::SqlDatabaseConfig config;
    config.migrations = {{1, "bench",
                          "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER);"
                          "CREATE TABLE counter (id INTEGER PRIMARY KEY, value INTEGER);"
                          "INSERT INTO counter VALUES (1, 0);"}};
    kelpa::fw::SqlServiceOptions options;
    // The migrations are filed under this exact url, so later requests have to name the database
    // by the same string.
    options.databases.emplace(url, config);
    auto p = std::make_unique<kelpa::fwtest::FakePlatform>();
    // The raw pointer is taken before the builder gets the platform. It stays usable only while
    // app lives.
    platform = p.get();
    kelpa::fw::AppBuilder builder(kelpa::build_manifest(), kelpa::fw::AssetTable{});
    builder.service(kelpa::fw::make_sql_service(options))
        .manage(std::make_shared<kelpa::TransactionRegistry>())
        .invoke_handler(kelpa::invoke_handler);
    app = builder.build(std::move(p));
    call("sql.load", {{"db", url}});
  }
  ~Bench() {
    // The app goes first, so that it no longer uses the database when the folder is deleted. The
    // error_code form keeps a failed removal from throwing out of the destructor.
    app.reset();
    std::error_code ec;
    stdfs::remove_all(dir, ec);
  }

  // Sends one request and pumps the main loop until its reply has come, for 60 seconds at the
  // longest. Since each call waits for its answer, the fixed id 1 is enough. No reply is read as
  // "{}", which has no "ok" and so throws like a refused command.
  Json call(const std::string& cmd, Json args) {
    std::optional<std::string> reply;
    Json request = {{"id", 1}, {"cmd", cmd}, {"args", std::move(args)}};
    app->handle_message("main", kelpa::fw::dump_json(request), [&](std::string text) { reply = std::move(text); });
    platform->pump_until([&] { return reply.has_value(); }, std::chrono::seconds(60));
    Json answer = Json::parse(reply.value_or("{}"));
    if (answer.value("ok", false) != true) throw std::runtime_error(cmd + ": " + reply.value_or("no answer"));
    return answer["value"];
  }

  stdfs::path dir;
  std::string url;
  kelpa::fwtest::FakePlatform* platform = nullptr;
  std::unique_ptr<kelpa::fw::Application> app;
};

// A bare connection to the same file with the service's settings and a reused prepared statement.
struct Bare {
  explicit Bare(const stdfs::path& file) {
    sqlite3_open(file.c_str(), &db);
    // Both connections write to one file, so a lock held by the other side is waited for up to 5
    // seconds instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr,
                 nullptr, nullptr);
  }
  ~Bare() {
    // The statement is finalized before its connection closes. Finalizing null, when run() was
    // never called, does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
  }
  // Prepares sql on the first call only; later calls reuse that statement whatever text they pass,
  // so one Bare serves one statement.
  void run(const char* sql, std::int64_t value) {
    if (!stmt) sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, value);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    // A stepped statement has to be reset before it can be bound again. The reset keeps the old
    // values, hence the separate clearing.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
};

constexpr const char* kStatement = "UPDATE counter SET value = value + ? WHERE id = 1";

// Times 50 updates on each side per iteration and divides each total by n: 10 iterations give 500
// statements a side. The clocks leave out begin and commit, while the benchmark's own time
// includes them.
void TransactionStatementVersusBareSqlite(benchmark::State& state) {
  Bench b;
  // Declared after b, so it is destroyed first and its connection is closed before the folder is
  // removed.
  Bare bare(b.dir / "bench.db");
  using Clock = std::chrono::steady_clock;
  Clock::duration bridge{}, direct{};
  std::int64_t n = 0;
  for (auto _ : state) {
    // Each side runs inside its own open transaction, as a page's statement would.
    const auto id = b.call("begin_transaction", {{"db", b.url}});
    auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) {
      b.call("execute_in_transaction", {{"id", id}, {"sql", kStatement}, {"values", {1}}});
    }
    bridge += Clock::now() - t0;
    b.call("commit_transaction", {{"id", id}});

    // SQLite allows one writer at a time, so the bridge's transaction must be committed before
    // this one begins, and this one before the next iteration.
    sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    t0 = Clock::now();
    for (int i = 0; i < 50; ++i) bare.run(kStatement, 1);
    direct += Clock::now() - t0;
    sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
    n += 50;
  }
  const double bridge_us = std::chrono::duration<double, std::micro>(bridge).count() / static_cast<double>(n);
  const double bare_us = std::chrono::duration<double, std::micro>(direct).count() / static_cast<double>(n);
  state.counters["bridge_us"] = bridge_us;
  state.counters["bare_us"] = bare_us;
  state.counters["ratio"] = bare_us > 0 ? bridge_us / bare_us : 0;
}
// Real time is used because part of the work runs on the connection's worker thread, which the
// main thread's CPU time would miss.
BENCHMARK(TransactionStatementVersusBareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Here begin and commit count too, since the whole loop body is timed.
void TransactionOf100Inserts(benchmark::State& state) {
  Bench b;
  std::int64_t rows = 0;
  for (auto _ : state) {
    const auto id = b.call("begin_transaction", {{"db", b.url}});
    for (int i = 0; i < 100; ++i) {
      b.call("execute_in_transaction",
             {{"id", id}, {"sql", "INSERT INTO t (name, n) VALUES (?, ?)"}, {"values", {"row", i}}});
    }
    b.call("commit_transaction", {{"id", id}});
    rows += 100;
  }
  // The rate divides the rows by the elapsed time: 2000 rows in half a second show as 4000.
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(TransactionOf100Inserts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
