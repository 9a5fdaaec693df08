#pragma once
// JSON on the wire between pages and host. Key order is part of some answers, so every object the
// host writes keeps insertion order.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kelpa::fw {

using Json = nlohmann::ordered_json;

// Serialises without ever throwing on text that is not valid UTF-8 (paths and environment values can
// hold any bytes): such bytes are replaced by U+FFFD. The text is exactly what
// `value.dump(-1, ' ', false, Json::error_handler_t::replace)` gives, written faster: answers of
// tens of megabytes (a list of every note) are mostly text that needs no escaping.
std::string dump_json(const Json& value);

// The same forms appended to a text being written by hand (a large answer written row by row,
// never built as a tree): a string value, and any value.
void append_json_string(std::string& out, std::string_view text);
void append_json(std::string& out, const Json& value);

}  // namespace kelpa::fw
