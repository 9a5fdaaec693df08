#pragma once
// One request from a page: the command name, its argument object, the calling window and a
// responder that answers it exactly once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "json.h"

namespace kelpa::fw {

struct Answer {
  bool ok = true;
  Json value;         // when ok
  std::string error;  // one line, when not ok
  // When ok and set, the value as JSON text the host wrote itself, in place of `value` (an answer of
  // many rows is written as text and never built as a tree).
  std::optional<std::string> value_text;

  static Answer success(Json v) { return Answer{true, std::move(v), {}, {}}; }
  static Answer success_text(std::string json_text) { return Answer{true, nullptr, {}, std::move(json_text)}; }
  static Answer failure(std::string message) { return Answer{false, nullptr, std::move(message), {}}; }
};

// Answers a request once. Copies share one slot: the first answer wins, later ones are dropped.
// When the last copy goes away unanswered the request is answered with an error, so a page never
// waits forever on a body that forgot to answer. The sink may be called from any thread; the
// platform layer moves the reply to the main thread.
class Responder {
 public:
  using Sink = std::function<void(Answer)>;

  Responder() = default;
  Responder(std::string command, Sink sink);

  // Returns false when the request had been answered already.
  bool respond(Answer answer) const;
  bool answered() const;

 private:
  struct Slot;
  std::shared_ptr<Slot> slot_;
};

struct Invocation {
  std::string command;
  Json args = Json::object();
  bool bytes_payload = false;  // the request carried a raw byte body instead of a JSON object
  std::string window_label;    // empty when the caller is not a window
  Responder responder;
};

}  // namespace kelpa::fw
