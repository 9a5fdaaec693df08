#pragma once
// A table of named commands. Synchronous bodies run at once on the main thread; asynchronous ones
// run on the worker pool; deferred ones start on the main thread and answer later (dialogs).
// Every body either answers a JSON value or throws CommandError with its one-line text.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "args.h"
#include "invocation.h"

namespace kelpa::fw {

class Application;

struct Call {
  Application& app;
  Invocation& inv;

  Args args() const { return Args(inv); }
  const std::string& command() const { return inv.command; }
  // The calling window's label; commands bound to a window fail when the caller is not one.
  const std::string& window() const;
};

enum class Mode { Sync, Async, Deferred };

class CommandTable {
 public:
  using Body = std::function<Json(Call&)>;
  using DeferredBody = std::function<void(Call&, Responder)>;

  void sync(std::string name, Body body);
  void async(std::string name, Body body);
  void deferred(std::string name, DeferredBody body);

  bool contains(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }
  // Runs the command named by the invocation and answers it; false (without answering) when the
  // name is not in the table. Names match exactly, byte for byte.
  bool dispatch(Application& app, Invocation& inv) const;

  // Runs a body and turns its result or failure into an answer.
  static Answer run(const Body& body, Call& call);

 private:
  struct Entry {
    Mode mode;
    Body body;
    DeferredBody deferred;
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace kelpa::fw
