/*
 * Maps command names to bodies and turns what a body returns or throws into an answer.
 * Registration stores an entry and keeps a running minimum of the size limits. dispatch looks the
 * name up, then runs the body in place, hands it to a worker, or starts it with a responder that
 * answers later. Nothing here locks the table, so registration must not overlap with lookups from
 * other threads.
 */
#include "command_table.h"

#include <map>

#include "app.h"

namespace kelpa::fw {

const std::string& Call::window() const {
  if (inv.window_label.empty()) throw CommandError("the current webview is not a window");
  return inv.window_label;
}

std::string request_too_large(std::string_view command, std::size_t limit) {
  const std::string who = command.empty() ? std::string("a request") : "command " + std::string(command);
  return "request too large: " + who + " takes at most " + std::to_string(limit) + " bytes";
}

void CommandTable::add(std::string name, Entry entry) {
  // The minimum starts at the default of 4 MiB, so a command declaring 512 MiB leaves it there and
  // only a limit below 4 MiB lowers it.
  if (entry.request_limit < smallest_limit_) smallest_limit_ = entry.request_limit;
  entries_[std::move(name)] = std::move(entry);
}

void CommandTable::sync(std::string name, Body body, std::size_t request_limit) {
  add(std::move(name), Entry{Mode::Sync, std::move(body), {}, request_limit});
}

void CommandTable::async(std::string name, Body body, std::size_t request_limit) {
  add(std::move(name), Entry{Mode::Async, std::move(body), {}, request_limit});
}

void CommandTable::deferred(std::string name, DeferredBody body, std::size_t request_limit) {
  add(std::move(name), Entry{Mode::Deferred, {}, std::move(body), request_limit});
}

bool CommandTable::contains(std::string_view name) const { return entries_.count(std::string(name)) != 0; }

std::optional<std::size_t> CommandTable::request_limit(std::string_view name) const {
  auto it = entries_.find(std::string(name));
  if (it == entries_.end()) return std::nullopt;
  return it->second.request_limit;
}

Json CommandTable::request_limits() const {
  std::map<std::string, std::size_t> declared;  // in name order, so the text is the same every run
  for (const auto& [name, entry] : entries_) {
    // A name left out of the result has the default limit, even if it was registered with that
    // value explicitly.
    if (entry.request_limit != kDefaultRequestLimit) declared.emplace(name, entry.request_limit);
  }
  Json limits = Json::object();
  for (const auto& [name, limit] : declared) limits[name] = limit;
  return limits;
}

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
      // The task outlives this call, so it takes the invocation by move and a copy of the body.
      // The caller's inv is moved from afterwards and must not be answered through.
      app.workers().spawn([&app, body = entry.body, inv = std::move(inv)]() mutable {
        Call call{app, inv};
        inv.responder.respond(run(body, call));
      });
      break;
    }
    case Mode::Deferred: {
      Call call{app, inv};
      // This copy shares its slot with the one the body receives: if the body answers and then
      // throws, the failure below is dropped.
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
