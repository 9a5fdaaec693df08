/*
 * Holds back the quit until the listening pages have answered or the time bound passes. begin
 * collects the pages, tells them and starts the timer; answered strikes them off; end quits the
 * loop. Once ended_ is set, later requests, answers and expiries do nothing.
 */
#include "exit_request.h"

#include "events.h"
#include "log.h"
#include "platform.h"
#include "timer.h"

namespace kelpa::fw {

// Shared with the timer's task, which holds it weakly; the destructor clears owner, so a task that
// runs late finds nothing to end.
struct ExitRequest::Expiry {
  ExitRequest* owner;
};

ExitRequest::ExitRequest(Platform& platform, EventHub& events) : platform_(platform), events_(events) {}

ExitRequest::~ExitRequest() {
  if (expiry_) expiry_->owner = nullptr;
  timer_.reset();
}

void ExitRequest::begin(std::chrono::milliseconds bound) {
  if (ended_) return;
  if (waiting_) {
    log_line("exit", "asked again to end while the pages save: ending now");
    end();
    return;
  }
  for (const std::string& label : platform_.window_labels()) {
    if (events_.listening(label, kExitRequestedEvent)) pending_.insert(label);
  }
  if (pending_.empty()) {
    end();
    return;
  }
  // Set before any page is told, since answered() ignores answers while this is false.
  waiting_ = true;
  for (const std::string& label : pending_) {
    events_.emit_to(label, kExitRequestedEvent, Json{{"within_ms", bound.count()}});
  }
  expiry_ = std::make_shared<Expiry>(Expiry{this});
  timer_ = std::make_unique<Timer>();
  timer_->at(Timer::Clock::now() + bound, [poster = platform_.poster(), expiry = std::weak_ptr<Expiry>(expiry_)] {
    poster([expiry] {
      auto live = expiry.lock();
      if (!live || !live->owner || live->owner->ended_) return;
      std::string late;
      for (const std::string& label : live->owner->pending_) late += (late.empty() ? "" : ", ") + label;
      log_line("exit", "ending without the answer of: " + late);
      live->owner->end();
    });
  });
}

void ExitRequest::answered(const std::string& label) {
  if (!waiting_ || ended_) return;
  // Nothing is erased for a page that was never told or has already answered, so neither can
  // trigger the end.
  if (pending_.erase(label) == 0) return;
  if (pending_.empty()) end();
}

void ExitRequest::end() {
  ended_ = true;
  waiting_ = false;
  pending_.clear();
  platform_.quit(0);
}

}  // namespace kelpa::fw
