#pragma once
// Reading a page's request text. Whatever the text holds, the reader finds the request's id when
// the text has one it can read, so that the page's call gets its answer; it builds no value deeper
// than the host's own recursive code (copies, the writer) can take; and text with unpaired UTF-16
// surrogates, as JavaScript writes a string cut inside a character, reads as U+FFFD.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace kelpa::fw {

// Arrays and objects nested deeper than this refuse the whole request. The deepest request a page
// of ours sends has about five levels.
inline constexpr std::size_t kMaxRequestDepth = 64;

struct ReadRequest {
  Json id = nullptr;  // the request's "id"; null when the text has none that can be read
  Json request;       // the request when it could be read
  std::string error;  // one line beginning with "invalid request: " when it could not

  bool ok() const { return error.empty(); }
};

ReadRequest read_request(std::string_view text);

// The "id" and "cmd" members of the object the text begins with, found without reading the other
// members (which may be cut, malformed or nested without end), so that a request can be refused
// before it is read. Only a number, text, boolean or null is taken as the id, anything else gives
// null; the command is its name when "cmd" is text, nothing otherwise. As the reader does, the last
// of repeated names counts.
struct RequestHead {
  Json id = nullptr;
  std::optional<std::string> command;
};
RequestHead read_request_head(std::string_view text);

// The "id" member alone, as read_request_head finds it.
Json recover_request_id(std::string_view text);

}  // namespace kelpa::fw
