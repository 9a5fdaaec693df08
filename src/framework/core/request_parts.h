#pragma once
// A long request sent in parts. Handing a page's text to the host costs the page's thread time in
// proportion to its length (about 30 ms for a megabyte of Cyrillic), and a key that comes meanwhile
// waits; so the page sends a long request as a run of parts, each in a task of its own, and the host
// joins them before reading the request.
//
// A part is "part:" followed by a one-line JSON head {"id", "cmd", "index", "last"} (the first part's
// head may also hold the request's least "length", which the page's side of the bridge measures), a
// line feed, and the part's text. The parts of a request come in order, index 0 up to the one whose
// "last" is true; the joined text is the request. A window has at most one request in parts at a time: its part 0 drops
// any request of that window left unfinished (the page went on without it).
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace kelpa::fw {

inline constexpr std::string_view kPartPrefix = "part:";

inline bool is_request_part(std::string_view text) { return text.substr(0, kPartPrefix.size()) == kPartPrefix; }

class RequestParts {
 public:
  // The largest text a command takes, in bytes.
  using LimitOf = std::function<std::size_t(std::string_view command)>;

  struct Outcome {
    enum class Kind {
      Waiting,   // more parts are to come: the part is answered with an empty text
      Complete,  // `text` is the whole request
      Refused,   // `answer` is the error answer under the request's id; the request is dropped
    };
    Kind kind = Kind::Waiting;
    std::string text;
    std::string answer;
  };

  explicit RequestParts(LimitOf limit_of) : limit_of_(std::move(limit_of)) {}

  Outcome add(const std::string& window_label, std::string_view part);
  // The window's page is gone: what it left unfinished is dropped.
  void forget(std::string_view window_label);

 private:
  struct Joining {
    Json id;
    std::string command;
    std::size_t next = 0;
    std::size_t limit = 0;
    std::string text;
  };

  LimitOf limit_of_;
  std::map<std::string, Joining, std::less<>> joining_;
};

}  // namespace kelpa::fw
