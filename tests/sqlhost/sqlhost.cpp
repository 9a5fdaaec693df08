// The host's SQL service and transaction bridge without a display, for tests of the pages' data
// layer against the same SQLite, the same migrations and the same bridge as the desktop program.
//
//   kelpa_sqlhost [--migrations N] [--idle-timeout-ms N] [--acquire-timeout-ms N] [--busy-timeout-ms N]
//
// The database is the program's own: "sqlite:" followed by $XDG_DATA_HOME/com.kelpa.desktop/notes.db
// (the folder is created at start), loaded with the program's migrations (only the first N with
// --migrations, for databases that lag behind) and the program's grants. The commands are the
// program's: get_db_url, get_db_load_failure, record_db_load_failure, the five transaction
// commands, and the SQL service's sql.load, sql.execute and sql.select.
//
// One JSON request per line on standard input:
//   {"id": <any>, "cmd": <name>, "args": {...}, "window": <label>}     ("window" defaults to "main")
// One answer per line on standard output, as soon as it is ready (so not always in request order):
//   {"id": <same>, "ok": true, "value": ...}  or  {"id": <same>, "ok": false, "error": "<one line>"}
// The extra command "sqlhost.page_gone" reports that the page of "window" is gone (it reloaded or
// its window closed): that window's open transactions are rolled back. It answers null.
// At the end of the input the host answers what is still outstanding and exits with status 0.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/app_identifier.h"
#include "app/manifest.h"
#include "app/states.h"
#include "commands/registration.h"
#include "data/data_dir.h"
#include "fake_platform.h"
#include "framework/core/app.h"
#include "framework/core/request_reader.h"
#include "framework/core/window_events.h"
#include "framework/services/sql_service.h"
#include "migrations/app_database.h"
#include "transactions/transaction_registry.h"

namespace {

using kelpa::fw::Json;

void write_line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The main loop: requests from the reader thread and answers from the database workers all run here.
class LinePlatform : public kelpa::fwtest::FakePlatform {
 public:
  int run(std::function<void()> started) override {
    started();
    std::thread reader([this] {
      std::string line;
      while (std::getline(std::cin, line)) {
        post([this, line] { handle(line); });
      }
      post([this] { input_done_ = true; });
    });
    const auto finished = [this] { return input_done_ && outstanding_ == 0; };
    while (!pump_until(finished, std::chrono::hours(1))) {
    }
    reader.join();
    return 0;
  }

 private:
  void handle(const std::string& line) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return;
    // Read as the host reads a page's request; handle_message answers one it cannot read.
    const Json request = kelpa::fw::read_request(line).request;
    std::string window = "main";
    if (request.is_object() && request.contains("window") && request.at("window").is_string()) {
      window = request.at("window").get<std::string>();
    }
    if (request.is_object() && request.value("cmd", Json()) == "sqlhost.page_gone") {
      kelpa::fw::report_window_event(*app(), window, kelpa::fw::WindowEventKind::PageGone);
      Json answer = Json::object();
      answer["id"] = request.contains("id") ? request.at("id") : Json(nullptr);
      answer["ok"] = true;
      answer["value"] = nullptr;
      write_line(kelpa::fw::dump_json(answer));
      return;
    }
    ++outstanding_;
    app()->handle_message(window, line, [this](std::string reply) {
      write_line(reply);
      --outstanding_;
    });
  }

  bool input_done_ = false;  // main thread only, like outstanding_
  int outstanding_ = 0;
};

long option(int argc, char** argv, const std::string& name, long fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (argv[i] == name) {
      char* end = nullptr;
      const long v = std::strtol(argv[i + 1], &end, 10);
      if (!end || *end || v < 0) {
        std::fprintf(stderr, "kelpa_sqlhost: %s needs a non-negative number\n", name.c_str());
        std::exit(2);
      }
      return v;
    }
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelpa;
  record_app_identifier(kAppIdentifier);
  const std::string url = resolve_db_url();
  std::error_code ec;
  std::filesystem::create_directories(app_data_dir(), ec);

  fw::SqlServiceOptions sql = app_sql_options(url, option(argc, argv, "--migrations", 6));
  sql.acquire_timeout = std::chrono::milliseconds(option(argc, argv, "--acquire-timeout-ms", 30000));
  sql.busy_timeout = std::chrono::milliseconds(option(argc, argv, "--busy-timeout-ms", 5000));
  TransactionOptions tx;
  tx.idle_timeout = std::chrono::milliseconds(option(argc, argv, "--idle-timeout-ms", 20000));

  static const fw::CommandTable commands = [] {
    fw::CommandTable t;
    register_database_commands(t);
    return t;
  }();

  fw::AppBuilder builder(build_manifest(), fw::AssetTable{});
  builder.service(fw::make_sql_service(std::move(sql)))
      .on_window_event(roll_back_transactions_of_gone_pages)
      .manage(std::make_shared<TransactionRegistry>(tx))
      .setup([](fw::Application& app) { app.states().emplace<DbLoadFailure>(); })
      .commands(commands);
  auto app = builder.build(std::make_unique<LinePlatform>());
  return app->run();
}
