#pragma once
// The application: its manifest and assets, managed states, services, the command routing from
// pages to host, and the main loop. A program builds one with AppBuilder, the way it would use a
// third-party web-view framework; nothing here knows what the program does.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acl.h"
#include "assets.h"
#include "command_table.h"
#include "events.h"
#include "exit_request.h"
#include "manifest.h"
#include "platform.h"
#include "request_parts.h"
#include "request_reader.h"
#include "scope.h"
#include "state.h"
#include "worker_pool.h"

namespace kelpa::fw {

class Application;

// A framework service: a set of commands under "<name>.<command>" that pages call subject to the
// manifest's grants, and an optional start step run when the application is built.
class Service {
 public:
  virtual ~Service() = default;
  virtual std::string name() const = 0;
  virtual void register_commands(CommandTable& table) = 0;
  virtual void start(Application&) {}
};

// The well-known per-user folders of this application.
struct AppPaths {
  std::optional<std::filesystem::path> app_local_data;  // <data home>/<identifier>
  std::optional<std::filesystem::path> app_config;      // <config home>/<identifier>
  std::optional<std::filesystem::path> app_log;         // <state home>/<identifier>/logs
  std::optional<std::filesystem::path> picture;
  std::optional<std::filesystem::path> home;

  static AppPaths for_identifier(const std::string& identifier);
};

enum class WindowEventKind {
  CloseRequested,
  Focused,
  Unfocused,
  Moved,
  Resized,
  // The document the window showed is gone: a reload or navigation started (reported again when
  // the new document is committed), or its web process ended. Whatever that page held on to in
  // the host is released.
  PageGone,
  Destroyed,
};

struct WindowEvent {
  WindowEventKind kind;
  // For CloseRequested: set to true to keep the window open (the page decides).
  bool* prevent_close = nullptr;
};

using InvokeHandler = std::function<bool(Application&, Invocation&)>;
using SetupHook = std::function<void(Application&)>;  // throws to fail start-up
using WindowEventHandler = std::function<void(Application&, const std::string& label, const WindowEvent&)>;

class Application {
 public:
  Application(Manifest manifest, AssetTable assets, std::unique_ptr<Platform> platform);
  ~Application();

  const Manifest& manifest() const { return manifest_; }
  const AssetTable& assets() const { return assets_; }
  const Acl& acl() const { return acl_; }
  const FileScope& file_scope() const { return scope_; }
  const AppPaths& paths() const { return paths_; }
  StateRegistry& states() { return states_; }
  Platform& platform() { return *platform_; }
  WorkerPool& workers() { return *workers_; }
  EventHub& events() { return *events_; }

  // A request from a page (main thread). `text` is the JSON request {"id","cmd","args"}, or a part
  // of a long one (request_parts.h: a part before the last is answered with an empty text);
  // `reply` receives the JSON answer text exactly once, on the main thread. A window's requests run
  // in the order they came; a long text is read on a thread of its own meanwhile (reading it here
  // would hold every window's drawing), and the window's later requests wait for it.
  void handle_message(const std::string& window_label, std::string_view text, std::function<void(std::string)> reply);
  // Routes one invocation: service commands after the grant check, the others to the program's
  // invoke handler; unknown names answer the framework's "not found" text.
  void dispatch(Invocation inv);

  // The largest request text the named command takes (the default for a name nobody registered).
  std::size_t request_limit(std::string_view command) const;
  // Every limit, for the page's side of the bridge to refuse an oversized request before sending
  // it: {"default": bytes, "commands": {name: bytes}} with the commands that declared their own.
  Json request_limits() const;

  // Called by the platform.
  void on_window_event(const std::string& label, const WindowEvent& event);
  // The desktop asked the program to end (a signal): the pages save what they hold first, within
  // `bound` (exit_request.h); a second call meanwhile ends the loop at once.
  void exit_without_asking(std::chrono::milliseconds bound = kExitAnswerBound);
  // The page of `label` has saved what it holds for such an exit (app.exit_ready).
  void exit_answered(const std::string& label);

  // Runs the main loop: setup hook first, then pages are served. Returns the exit status.
  int run();

 private:
  friend class AppBuilder;
  struct Inboxes;

  // A whole request's text (main thread): refused when over its command's limit, else read and run.
  void handle_request(const std::string& window_label, std::string_view text, std::function<void(std::string)> reply);
  // Runs a request that has been read (main thread).
  void run_request(const std::string& window_label, ReadRequest read, std::function<void(std::string)> reply);
  // Runs the requests at the head of a window's queue that have been read.
  void drain_inbox(const std::string& window_label);

  Manifest manifest_;
  AssetTable assets_;
  Acl acl_;
  AppPaths paths_;
  FileScope scope_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<WorkerPool> workers_;
  std::unique_ptr<EventHub> events_;
  std::unique_ptr<ExitRequest> exit_;
  // The requests waiting behind one being read, by window (main thread); shared with the reader's
  // tasks, which find it gone once the application is.
  std::shared_ptr<Inboxes> inboxes_;
  std::unique_ptr<WorkerPool> readers_;
  // The long requests whose parts are coming, by window (main thread).
  std::unique_ptr<RequestParts> parts_;
  StateRegistry states_;
  std::vector<std::unique_ptr<Service>> services_;
  CommandTable service_commands_;
  const CommandTable* program_commands_ = nullptr;  // when the program gave its table
  InvokeHandler invoke_handler_;
  SetupHook setup_;
  std::vector<WindowEventHandler> window_event_handlers_;
  bool setup_done_ = false;
};

class AppBuilder {
 public:
  AppBuilder(Manifest manifest, AssetTable assets);

  // Services start in the order they were added.
  AppBuilder& service(std::unique_ptr<Service> service);
  AppBuilder& setup(SetupHook hook);
  AppBuilder& on_window_event(WindowEventHandler handler);
  AppBuilder& invoke_handler(InvokeHandler handler);
  // The program's own commands as one table: they are routed to it, and their declared request
  // limits hold (an invoke handler alone leaves every program command the default limit).
  AppBuilder& commands(const CommandTable& table);
  template <class T>
  AppBuilder& manage(std::shared_ptr<T> state) {
    managers_.push_back([state](StateRegistry& r) { r.manage<T>(state); });
    return *this;
  }

  // Registers the services' commands, starts the services and creates the declared windows'
  // settings; throws std::runtime_error when that fails.
  std::unique_ptr<Application> build(std::unique_ptr<Platform> platform);

 private:
  Manifest manifest_;
  AssetTable assets_;
  std::vector<std::unique_ptr<Service>> services_;
  SetupHook setup_;
  std::vector<WindowEventHandler> window_event_handlers_;
  InvokeHandler invoke_handler_;
  const CommandTable* program_commands_ = nullptr;
  std::vector<std::function<void(StateRegistry&)>> managers_;
};

// Replaces the placeholders of a file-scope pattern; nothing when a folder is unknown.
std::optional<std::filesystem::path> expand_scope(const std::string& pattern, const AppPaths& paths);

}  // namespace kelpa::fw
