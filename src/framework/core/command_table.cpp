#include "command_table.h"

#include "app.h"

namespace kelpa::fw {

const std::string& Call::window() const {
  if (inv.window_label.empty()) throw CommandError("the current webview is not a window");
  return inv.window_label;
}

void CommandTable::sync(std::string name, Body body) {
  entries_[std::move(name)] = Entry{Mode::Sync, std::move(body), {}};
}

void CommandTable::async(std::string name, Body body) {
  entries_[std::move(name)] = Entry{Mode::Async, std::move(body), {}};
}

void CommandTable::deferred(std::string name, DeferredBody body) {
  entries_[std::move(name)] = Entry{Mode::Deferred, {}, std::move(body)};
}

bool CommandTable::contains(std::string_view name) const { return entries_.count(std::string(name)) != 0; }

Answer CommandTable::run(const Body& body, Call& call) {
  try {
    return Answer::success(body(call));
  } catch (const CommandError& e) {
    return Answer::failure(one_line(e.what()));
  } catch (const std::exception& e) {
    return Answer::failure(one_line(call.inv.command + ": " + e.what()));
  }
}

bool CommandTable::dispatch(Application& app, Invocation& inv) const {
  auto it = entries_.find(inv.command);
  if (it == entries_.end()) return false;
  const Entry& entry = it->second;
  switch (entry.mode) {
    case Mode::Sync: {
      Call call{app, inv};
      inv.responder.respond(run(entry.body, call));
      break;
    }
    case Mode::Async: {
      app.workers().spawn([&app, body = entry.body, inv = std::move(inv)]() mutable {
        Call call{app, inv};
        inv.responder.respond(run(body, call));
      });
      break;
    }
    case Mode::Deferred: {
      Call call{app, inv};
      Responder responder = inv.responder;
      try {
        entry.deferred(call, responder);
      } catch (const CommandError& e) {
        responder.respond(Answer::failure(one_line(e.what())));
      } catch (const std::exception& e) {
        responder.respond(Answer::failure(one_line(inv.command + ": " + e.what())));
      }
      break;
    }
  }
  return true;
}

}  // namespace kelpa::fw
