#pragma once
// A table of named commands. Synchronous bodies run at once on the main thread; asynchronous ones
// run on the worker pool; deferred ones start on the main thread and answer later (dialogs).
// Every body either answers a JSON value or throws CommandError with its one-line text.
//
// Each command takes requests up to a size: the whole raw request text (id, name and arguments),
// checked before the text is read, so an oversized request costs nothing but its refusal. The
// default suits commands that carry names, paths and numbers; the ones that carry a user's content
// (note text, drawings, pictures, the id lists of actions over many notes) declare a larger one.
#include <cstddef>
#include <functional>
#include <optional>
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

inline constexpr std::size_t kDefaultRequestLimit = std::size_t{4} << 20;
// Room for a picture exported at a large size with every pixel stored, as base64 text.
inline constexpr std::size_t kContentRequestLimit = std::size_t{512} << 20;

// The answer to a request over its command's limit.
std::string request_too_large(std::string_view command, std::size_t limit);

class CommandTable {
 public:
  using Body = std::function<Json(Call&)>;
  using DeferredBody = std::function<void(Call&, Responder)>;

  void sync(std::string name, Body body, std::size_t request_limit = kDefaultRequestLimit);
  void async(std::string name, Body body, std::size_t request_limit = kDefaultRequestLimit);
  void deferred(std::string name, DeferredBody body, std::size_t request_limit = kDefaultRequestLimit);

  bool contains(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }
  // The request limit of the named command; nothing for a name not in the table.
  std::optional<std::size_t> request_limit(std::string_view name) const;
  // The smallest limit of the table's commands (the default when the table is empty).
  std::size_t smallest_request_limit() const { return smallest_limit_; }
  // The commands whose limit is not the default, with their limits.
  Json request_limits() const;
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
    std::size_t request_limit;
  };
  void add(std::string name, Entry entry);

  std::unordered_map<std::string, Entry> entries_;
  std::size_t smallest_limit_ = kDefaultRequestLimit;
};

}  // namespace kelpa::fw
