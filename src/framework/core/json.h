#pragma once
// JSON on the wire between pages and host. Key order is part of some answers, so every object the
// host writes keeps insertion order.
#include <nlohmann/json.hpp>
#include <string>

namespace kelpa::fw {

using Json = nlohmann::ordered_json;

// Serialises without ever throwing on text that is not valid UTF-8 (paths and environment values can
// hold any bytes): such bytes are replaced by U+FFFD.
inline std::string dump_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kelpa::fw
