#pragma once
// A parser for absolute URLs after the WHATWG URL Standard, enough to check a web link before it
// is handed to the desktop: the scheme, the host (domain names to ASCII, IPv4 and IPv6
// addresses), the port, and the serialization with its percent-encoding. Leading and trailing
// blanks and control characters are dropped and tabs and line breaks removed, so the serialized
// form is what gets opened. Relative URLs are refused (there is never a base).
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/result.h"

namespace kelpa {

struct Url {
  std::string scheme;            // lower case
  std::string host;              // serialized; empty when the URL has none
  std::optional<unsigned> port;  // only when not the scheme's default
  std::string href;              // the whole serialization
};

// The parsed URL, or the reason it is not one ("empty host", "invalid port number", ...).
fw::Result<Url> parse_url(std::string_view input);

}  // namespace kelpa
