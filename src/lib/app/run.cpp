/*
 * Takes the process from its arguments to the running event loop. Help is answered before anything
 * is built; then the context is made on a helper thread, the identifier is recorded, and a later
 * launch hands over and returns. Only the first instance goes on to the database address, the
 * services and the platform. A standard exception while the context or the application is built
 * ends the process with a message instead of reaching the caller.
 */
#include "app/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/app_identifier.h"
#include "app/launch_flags.h"
#include "app/manifest.h"
#include "app/setup.h"
#include "app/states.h"
#include "commands/dispatcher.h"
#include "data/data_dir.h"
#include "framework/core/app.h"
#include "framework/core/log.h"
#include "framework/services/all.h"
#include "migrations/app_database.h"
#include "transactions/transaction_registry.h"
#include "windows/main_window.h"
#include "windows/window_event_handler.h"
#include "global_hotkeys/desktop_shortcut_service.h"

namespace kelpa {
namespace {

struct AppContext {
  fw::Manifest manifest;
  fw::AssetTable assets;
};

// Shared by two threads without a lock: the caller fills parts before pthread_create() and reads
// context or error only after pthread_join(), which puts the accesses in order.
struct ContextJob {
  const ProgramParts* parts = nullptr;
  std::optional<AppContext> context;
  std::string error;
};

AppContext build_context(const ProgramParts& parts) {
  AppContext ctx{build_manifest(), fw::AssetTable(parts.pages)};
  if (!ctx.assets.contains("/index.html")) throw std::runtime_error("the embedded pages have no index.html");
  fw::AssetTable icons(parts.icons);
  // A missing icon is tolerated and leaves window_icon_png as build_manifest() made it, while a
  // missing index.html above stops the start.
  if (auto icon = icons.load("/128x128.png")) ctx.manifest.window_icon_png = std::move(icon->bytes);
  return ctx;
}

// An exception leaving a thread's start function would end the process through std::terminate, so
// it is turned into text for the waiting thread to report.
void* context_thread(void* raw) {
  auto* job = static_cast<ContextJob*>(raw);
  try {
    job->context = build_context(*job->parts);
  } catch (const std::exception& e) {
    job->error = e.what();
  } catch (...) {
    job->error = "unknown error";
  }
  return nullptr;
}

// The application context is built on a thread of its own with a generous stack, while this
// thread waits for it.
AppContext build_context_on_large_stack(const ProgramParts& parts) {
  ContextJob job;
  job.parts = &parts;
  pthread_attr_t attr;
  pthread_t thread;
  // 8u << 20 is 8 * 1,048,576 = 8,388,608 bytes. Each call runs only when the one before it
  // succeeded.
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, 8u << 20) != 0 ||
      pthread_create(&thread, &attr, context_thread, &job) != 0) {
    stop_process("unable to create thread with 8MiB stack");
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  // An empty context means build_context() threw; status 101 tells this apart from the status 1 of
  // stop_process().
  if (!job.context) {
    fw::log_line("the generated application context panicked during creation: " + job.error);
    std::exit(101);
  }
  return std::move(*job.context);
}

}  // namespace

int start_program(int argc, char** argv, const ProgramParts& parts) { return run(argc, argv, parts); }

int run(int argc, char** argv, const ProgramParts& parts) {
  record_process_args(argc, argv);
  if (wants_help(process_args())) {
    std::fputs(help_text().c_str(), stdout);
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  RunOptions options;
  for (const auto& a : process_args()) {
    if (a == "--automation") options.automation = true;
  }

  AppContext ctx = build_context_on_large_stack(parts);
  if (!record_app_identifier(ctx.manifest.identity.identifier)) stop_process("run() is entered once per process");
  // Decided before anything else, before a display or a folder is touched: a later launch hands
  // its arguments to the running instance and ends here.
  auto single_instance = fw::make_single_instance_service({ctx.manifest.identity.identifier, on_second_instance, {}});
  // A status means the launch was handed over, and it becomes this process's exit status; nullopt
  // means this process carries on as the running instance.
  if (std::optional<int> status = single_instance->claim(process_args())) return *status;
  const std::string db_url = resolve_db_url();  // the SQL service binds the migrations to it

  std::unique_ptr<fw::Application> app;
  try {
    fw::AppBuilder builder(std::move(ctx.manifest), ctx.assets);
    // In the window state options the three true values keep size, position and maximized state,
    // and the empty path selects the default file.
    builder.service(std::move(single_instance))
        .service(fw::make_window_state_service({main_window_filter, true, true, true, {}}))
        .service(fw::make_sql_service(app_sql_options(db_url)))
        .service(fw::make_fs_service())
        .service(fw::make_os_service())
        .service(fw::make_opener_service())
        .service(fw::make_clipboard_service())
        .service(fw::make_dialog_service())
        .service(fw::make_event_service())
        .service(fw::make_app_service())
        .service(fw::make_path_service())
        .service(fw::make_webview_service())
        .service(fw::make_window_service())
        .on_window_event(on_window_event)
        .on_window_event(roll_back_transactions_of_gone_pages)
        .setup(setup)
        .manage(std::make_shared<TransactionRegistry>())
        .manage(std::make_shared<WindowRevealState>())
        .commands(command_table())
        .service(hotkeys::make_global_shortcut_service());
    // The platform is created inside the try block, so a missing display, which make_platform
    // reports by throwing, ends in the message below.
    app = builder.build(parts.make_platform(argc, argv, options));
  } catch (const std::exception& e) {
    stop_process(std::string("error while building the application: ") + e.what());
  }
  return app->run();
}

}  // namespace kelpa
