#include "app.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <stdexcept>
#include <thread>

#include "framework/core/log.h"
#include "framework/core/memory.h"
#include "request_reader.h"
#include "xdg.h"

namespace fs = std::filesystem;

namespace kelpa::fw {
namespace {

// An answer at least this long leaves freed memory worth giving back to the system once it is sent.
constexpr std::size_t kLargeAnswer = std::size_t{4} << 20;

// A request at least this long is read off the main thread: reading takes about ten milliseconds a
// megabyte (the change list of a bulk action over 100,000 notes is several).
constexpr std::size_t kReadApart = std::size_t{256} << 10;

}  // namespace

// A request that came while an earlier one of its window was still being read.
struct QueuedRequest {
  std::string text;                 // until read
  std::optional<ReadRequest> read;  // once read
  std::function<void(std::string)> reply;
};

struct Application::Inboxes {
  std::map<std::string, std::deque<std::shared_ptr<QueuedRequest>>, std::less<>> queues;
};

AppPaths AppPaths::for_identifier(const std::string& identifier) {
  AppPaths p;
  if (auto d = xdg::data_home()) p.app_local_data = *d / identifier;
  if (auto c = xdg::config_home()) p.app_config = *c / identifier;
  if (auto s = xdg::state_home()) p.app_log = *s / identifier / "logs";
  p.picture = xdg::pictures();
  p.home = xdg::home();
  return p;
}

std::optional<fs::path> expand_scope(const std::string& pattern, const AppPaths& paths) {
  auto with = [&](std::string_view token, const std::optional<fs::path>& base) -> std::optional<fs::path> {
    if (!base) return std::nullopt;
    std::string rest = pattern.substr(token.size());
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return rest.empty() ? *base : *base / rest;
  };
  if (pattern.rfind("$APPLOCALDATA", 0) == 0) return with("$APPLOCALDATA", paths.app_local_data);
  if (pattern.rfind("$PICTURE", 0) == 0) return with("$PICTURE", paths.picture);
  if (pattern.rfind("$HOME", 0) == 0) return with("$HOME", paths.home);
  fs::path p(pattern);
  return p.is_absolute() ? std::optional<fs::path>(p) : std::nullopt;
}

Application::Application(Manifest manifest, AssetTable assets, std::unique_ptr<Platform> platform)
    : manifest_(std::move(manifest)),
      assets_(assets),
      acl_(manifest_.grants),
      paths_(AppPaths::for_identifier(manifest_.identity.identifier)),
      platform_(std::move(platform)) {
  std::vector<fs::path> roots;
  for (const auto& pattern : manifest_.file_scopes) {
    if (auto p = expand_scope(pattern, paths_)) roots.push_back(*p);
  }
  scope_ = FileScope(std::move(roots));
  unsigned n = std::thread::hardware_concurrency();
  workers_ = std::make_unique<WorkerPool>("async", n < 4 ? 4 : n);
  events_ = std::make_unique<EventHub>(*platform_);
  exit_ = std::make_unique<ExitRequest>(*platform_, *events_);
  inboxes_ = std::make_shared<Inboxes>();
  parts_ = std::make_unique<RequestParts>([this](std::string_view command) { return request_limit(command); });
  readers_ = std::make_unique<WorkerPool>("reader", 1);
  platform_->attach(*this);
}

Application::~Application() {
  // The reader finishes what it has; what it hands back then finds no inbox.
  inboxes_.reset();
  readers_.reset();
}

void Application::dispatch(Invocation inv) {
  const std::string name = inv.command;
  // Service commands carry their service's name before a dot; everything else is the program's.
  if (name.find('.') != std::string::npos) {
    if (!acl_.allowed(name, inv.window_label)) {
      inv.responder.respond(Answer::failure(Acl::refusal_text(name)));
      return;
    }
    if (!service_commands_.dispatch(*this, inv)) {
      inv.responder.respond(Answer::failure("Command " + name + " not found"));
    }
    return;
  }
  if (!invoke_handler_ || !invoke_handler_(*this, inv)) {
    inv.responder.respond(Answer::failure("Command " + name + " not found"));
  }
}

std::size_t Application::request_limit(std::string_view command) const {
  const CommandTable* table = command.find('.') != std::string_view::npos ? &service_commands_ : program_commands_;
  if (table) {
    if (auto limit = table->request_limit(command)) return *limit;
  }
  return kDefaultRequestLimit;
}

Json Application::request_limits() const {
  Json commands = service_commands_.request_limits();
  if (program_commands_) commands.update(program_commands_->request_limits());
  Json limits = Json::object();
  limits["default"] = kDefaultRequestLimit;
  limits["commands"] = std::move(commands);
  return limits;
}

void Application::handle_message(const std::string& window_label, std::string_view text,
                                 std::function<void(std::string)> reply) {
  if (!is_request_part(text)) {
    handle_request(window_label, text, std::move(reply));
    return;
  }
  RequestParts::Outcome part = parts_->add(window_label, text);
  switch (part.kind) {
    case RequestParts::Outcome::Kind::Waiting:
      reply(std::string());
      return;
    case RequestParts::Outcome::Kind::Refused:
      reply(std::move(part.answer));
      return;
    case RequestParts::Outcome::Kind::Complete:
      handle_request(window_label, part.text, std::move(reply));
      return;
  }
}

void Application::handle_request(const std::string& window_label, std::string_view text,
                                 std::function<void(std::string)> reply) {
  // A request over its command's limit is refused before it is read: only its id and its name are
  // looked for, and only in a text longer than the smallest limit.
  const std::size_t smallest =
      std::min(service_commands_.smallest_request_limit(),
               program_commands_ ? program_commands_->smallest_request_limit() : kDefaultRequestLimit);
  if (text.size() > smallest) {
    RequestHead head = read_request_head(text);
    const std::string command = head.command.value_or("");
    const std::size_t limit = request_limit(command);
    if (text.size() > limit) {
      Json a = Json::object();
      a["id"] = std::move(head.id);
      a["ok"] = false;
      a["error"] = request_too_large(command, limit);
      reply(dump_json(a));
      return;
    }
  }
  const auto waiting = inboxes_->queues.find(window_label);
  const bool behind = waiting != inboxes_->queues.end() && !waiting->second.empty();
  if (!behind && text.size() < kReadApart) {
    run_request(window_label, read_request(text), std::move(reply));
    return;
  }
  auto& queue = inboxes_->queues[window_label];
  auto queued = std::make_shared<QueuedRequest>();
  queued->reply = std::move(reply);
  queue.push_back(queued);
  if (text.size() < kReadApart) {
    queued->read = read_request(text);
    return;
  }
  queued->text = std::string(text);
  readers_->spawn([queued, label = window_label, main = platform_->main_thread(),
                   inboxes = std::weak_ptr<Inboxes>(inboxes_), this] {
    ReadRequest read = read_request(queued->text);
    main.run([queued, label, inboxes, this, read = std::move(read)]() mutable {
      if (inboxes.expired()) return;
      queued->text = std::string();
      queued->read = std::move(read);
      drain_inbox(label);
    });
  });
}

void Application::drain_inbox(const std::string& window_label) {
  const auto found = inboxes_->queues.find(window_label);
  if (found == inboxes_->queues.end()) return;
  // A run may spin the main loop (a dialog), and more requests come meanwhile: the queue is looked
  // up again after every run.
  for (;;) {
    auto& queue = inboxes_->queues[window_label];
    if (queue.empty()) {
      inboxes_->queues.erase(window_label);
      return;
    }
    std::shared_ptr<QueuedRequest> next = queue.front();
    if (!next->read) return;
    queue.pop_front();
    // As for a request run at once, a failure inside the host still answers the page's call.
    const Json id = next->read->id;
    const std::function<void(std::string)> reply = next->reply;
    try {
      run_request(window_label, std::move(*next->read), std::move(next->reply));
    } catch (const std::exception& e) {
      Json a = Json::object();
      a["id"] = id;
      a["ok"] = false;
      a["error"] = e.what();
      reply(dump_json(a));
    }
  }
}

void Application::run_request(const std::string& window_label, ReadRequest read,
                              std::function<void(std::string)> reply) {
  // A request that cannot be read is still answered under its own id, so the page's call ends.
  const Json id = std::move(read.id);
  auto fail = [&](const std::string& message) {
    Json a = Json::object();
    a["id"] = id;
    a["ok"] = false;
    a["error"] = message;
    reply(dump_json(a));
  };
  if (!read.ok()) {
    fail(read.error);
    return;
  }
  Json& request = read.request;
  if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
    fail("invalid request: a command name is required");
    return;
  }
  Invocation inv;
  inv.command = request["cmd"].get<std::string>();
  inv.window_label = window_label;
  if (request.contains("args") && !request["args"].is_null()) {
    if (!request["args"].is_object()) {
      fail("invalid request: the arguments of command " + inv.command + " must be a JSON object");
      return;
    }
    inv.args = std::move(request["args"]);
  }
  // Answers go to the page on the main thread, whichever thread answers.
  inv.responder =
      Responder(inv.command, [main = platform_->main_thread(), id, reply = std::move(reply)](Answer answer) {
        if (answer.ok && answer.value_text) {
          // The same text as the object below would give, around a value written as text already
          // (in place: an answer of tens of megabytes is never copied whole).
          std::string textual = std::move(*answer.value_text);
          std::string head = R"({"id":)";
          append_json(head, id);
          head += R"(,"ok":true,"value":)";
          textual.insert(0, head);
          textual.push_back('}');
          main.run([reply, textual = std::move(textual)]() mutable {
            const bool large = textual.size() >= kLargeAnswer;
            reply(std::move(textual));
            if (large) release_freed_memory();
          });
          return;
        }
        Json a = Json::object();
        a["id"] = id;
        a["ok"] = answer.ok;
        if (answer.ok) {
          a["value"] = std::move(answer.value);
        } else {
          a["error"] = std::move(answer.error);
        }
        main.run([reply, textual = dump_json(a)]() mutable { reply(std::move(textual)); });
      });
  dispatch(std::move(inv));
}

void Application::on_window_event(const std::string& label, const WindowEvent& event) {
  if (event.kind == WindowEventKind::Destroyed || event.kind == WindowEventKind::PageGone) {
    events_->forget_window(label);
    parts_->forget(label);
  }
  for (auto& h : window_event_handlers_) h(*this, label, event);
  // A page that is gone has nothing more to save.
  if (event.kind == WindowEventKind::Destroyed || event.kind == WindowEventKind::PageGone) exit_->answered(label);
}

void Application::exit_without_asking(std::chrono::milliseconds bound) { exit_->begin(bound); }

void Application::exit_answered(const std::string& label) { exit_->answered(label); }

int Application::run() {
  return platform_->run([this] {
    if (setup_done_) return;
    setup_done_ = true;
    try {
      if (setup_) setup_(*this);
    } catch (const std::exception& e) {
      log_line(std::string("Failed to setup app: ") + e.what());
      platform_->quit(1);
      return;
    }
    // Declared windows open once the per-process state exists, so their pages never see a
    // command fail for a state that setup had not registered yet.
    for (const auto& w : manifest_.windows) {
      if (!w.create) continue;
      try {
        platform_->create_window(w);
      } catch (const std::exception& e) {
        log_line("kelpa", "failed to create window " + w.label + ": " + e.what());
      }
    }
  });
}

AppBuilder::AppBuilder(Manifest manifest, AssetTable assets) : manifest_(std::move(manifest)), assets_(assets) {}

AppBuilder& AppBuilder::service(std::unique_ptr<Service> s) {
  services_.push_back(std::move(s));
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::on_window_event(WindowEventHandler handler) {
  window_event_handlers_.push_back(std::move(handler));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
  invoke_handler_ = std::move(handler);
  program_commands_ = nullptr;
  return *this;
}

AppBuilder& AppBuilder::commands(const CommandTable& table) {
  invoke_handler_ = [&table](Application& app, Invocation& inv) { return table.dispatch(app, inv); };
  program_commands_ = &table;
  return *this;
}

std::unique_ptr<Application> AppBuilder::build(std::unique_ptr<Platform> platform) {
  if (!platform) throw std::runtime_error("no platform to run on");
  auto app = std::make_unique<Application>(std::move(manifest_), assets_, std::move(platform));
  for (auto& m : managers_) m(app->states_);
  app->invoke_handler_ = std::move(invoke_handler_);
  app->program_commands_ = program_commands_;
  app->setup_ = std::move(setup_);
  app->window_event_handlers_ = std::move(window_event_handlers_);
  app->services_ = std::move(services_);
  for (auto& s : app->services_) s->register_commands(app->service_commands_);
  for (auto& s : app->services_) s->start(*app);
  return app;
}

}  // namespace kelpa::fw
