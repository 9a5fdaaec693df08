#pragma once
// Ending without asking anyone: the desktop wants the program gone (SIGTERM at a logout or a
// shutdown, SIGINT, SIGHUP). It is an exit like a window's close minus the questions: every page
// that listens for kExitRequestedEvent is told, saves what it holds, and answers (app.exit_ready).
// The loop ends once every page told has answered, its window or its document is gone, or the
// bound has passed, whichever comes first; a page that has not answered by then is ended as any
// other. A second request while the pages are waited for ends the loop at once.
#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace kelpa::fw {

class Platform;
class EventHub;
class Timer;

// Sent to every page that listens, with {"within_ms": <the bound>}: the page has that long in all.
inline constexpr const char* kExitRequestedEvent = "app:exit-requested";

// The longest the pages are waited for. A desktop ending its session gives a process some 5 s
// (often more) between SIGTERM and SIGKILL; 3 s leave the rest for the windows, the database and
// the single-instance lock to be closed in order once the loop has ended.
inline constexpr std::chrono::milliseconds kExitAnswerBound{3000};

class ExitRequest {
 public:
  ExitRequest(Platform& platform, EventHub& events);
  ~ExitRequest();
  ExitRequest(const ExitRequest&) = delete;
  ExitRequest& operator=(const ExitRequest&) = delete;

  // A request to end (main thread). The first tells the pages and waits for them; a later one,
  // while they are waited for, ends the loop now.
  void begin(std::chrono::milliseconds bound = kExitAnswerBound);
  // The page of `label` has saved what it holds (or its window or document is gone).
  void answered(const std::string& label);
  bool waiting() const { return waiting_; }

 private:
  struct Expiry;
  void end();

  Platform& platform_;
  EventHub& events_;
  std::set<std::string> pending_;
  bool waiting_ = false;
  bool ended_ = false;
  std::unique_ptr<Timer> timer_;    // made on the first request only
  std::shared_ptr<Expiry> expiry_;  // reached by the timer's task, which may come after this is gone
};

}  // namespace kelpa::fw
