/*
 * Gives a request a single answer: copies of a Responder share a slot whose atomic flag lets the
 * first exchange win, and the slot's destructor sends a failure if none came.
 */
#include "invocation.h"

#include <atomic>

namespace kelpa::fw {

struct Responder::Slot {
  std::string command;
  Sink sink;
  std::atomic<bool> done{false};

  ~Slot() {
    if (!done.exchange(true) && sink) {
      sink(Answer::failure("command " + command + " ended without an answer"));
    }
  }
};

Responder::Responder(std::string command, Sink sink) : slot_(std::make_shared<Slot>()) {
  slot_->command = std::move(command);
  slot_->sink = std::move(sink);
}

bool Responder::respond(Answer answer) const {
  if (!slot_ || slot_->done.exchange(true)) return false;
  if (slot_->sink) slot_->sink(std::move(answer));
  return true;
}

// A default-constructed responder has no slot and counts as answered.
bool Responder::answered() const { return !slot_ || slot_->done.load(); }

}  // namespace kelpa::fw
