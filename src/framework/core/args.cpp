/*
 * Reads command arguments out of a JSON object strictly by kind, with no conversion between kinds.
 * Required readers look their key up through require, optional ones through find, which lets a key
 * be absent; both then check the kind and leave through fail, which throws, on a mismatch. The
 * optional readers treat null like an absent key.
 */
#include "args.h"

#include <limits>

namespace kelpa::fw {
namespace {

std::string quoted(const std::string& s) {
  // Bounds the error text whatever the page sent: a longer string is shown by its first 64 bytes
  // and an ellipsis.
  constexpr std::size_t kMax = 64;
  std::string shown = s.size() > kMax ? s.substr(0, kMax) + "…" : s;
  return dump_json(Json(shown));
}

}  // namespace

std::string Args::describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean ") + (v.get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
      return "integer " + std::to_string(v.get<std::int64_t>());
    // Read as its own type, because a value above the signed 64-bit maximum would come out
    // negative in the case above.
    case Json::value_t::number_unsigned:
      return "integer " + std::to_string(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return "number " + dump_json(v);
    case Json::value_t::string:
      return "string " + quoted(v.get_ref<const std::string&>());
    case Json::value_t::array:
      return "an array of " + std::to_string(v.size()) + " values";
    case Json::value_t::object:
      return "an object";
    default:
      return "a value of another kind";
  }
}

void Args::fail(std::string_view key, const std::string& reason) const {
  throw CommandError("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason);
}

const Json* Args::find(std::string_view key) const {
  // Checked before the lookup, so even an optional argument fails on a bytes payload instead of
  // passing for absent.
  if (bytes_payload_) {
    throw CommandError("command " + command_ + " expected a value for key " + std::string(key) +
                       " but the IPC call used a bytes payload");
  }
  // Arguments that are not an object count as having no keys: optional readers answer nothing,
  // required ones report the key missing.
  if (!args_.is_object()) return nullptr;
  auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

const Json& Args::require(std::string_view key) const {
  const Json* v = find(key);
  if (!v) fail(key, "command " + command_ + " missing required key " + std::string(key));
  return *v;
}

std::string Args::text(std::string_view key) const {
  const Json& v = require(key);
  if (!v.is_string()) fail(key, "expected a string, found " + describe(v));
  return v.get<std::string>();
}

bool Args::boolean(std::string_view key) const {
  const Json& v = require(key);
  if (!v.is_boolean()) fail(key, "expected a boolean, found " + describe(v));
  return v.get<bool>();
}

namespace {

// Accepts only JSON integers (never a number with a fraction or an exponent) from 0 to max.
bool read_unsigned(const Json& v, std::uint64_t max, std::uint64_t& out) {
  // The unsigned test comes first because is_number_integer is true for unsigned values too; 2^63
  // read as signed would turn negative and be refused.
  if (v.is_number_unsigned()) {
    out = v.get<std::uint64_t>();
    return out <= max;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < 0) return false;
    out = static_cast<std::uint64_t>(i);
    return out <= max;
  }
  return false;
}

}  // namespace

std::uint32_t Args::u32(std::string_view key) const {
  const Json& v = require(key);
  std::uint64_t out = 0;
  // The range is checked on the 64-bit value before narrowing, so 4294967296 is refused rather
  // than wrapping to 0.
  if (!read_unsigned(v, std::numeric_limits<std::uint32_t>::max(), out)) {
    fail(key, "expected an unsigned 32-bit integer, found " + describe(v));
  }
  return static_cast<std::uint32_t>(out);
}

std::uint64_t Args::u64(std::string_view key) const {
  const Json& v = require(key);
  std::uint64_t out = 0;
  if (!read_unsigned(v, std::numeric_limits<std::uint64_t>::max(), out)) {
    fail(key, "expected an unsigned 64-bit integer, found " + describe(v));
  }
  return out;
}

std::optional<std::string> Args::optional_text(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) fail(key, "expected a string or null, found " + describe(*v));
  return v->get<std::string>();
}

std::optional<std::uint64_t> Args::optional_uint(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  std::uint64_t out = 0;
  if (!read_unsigned(*v, std::numeric_limits<std::uint64_t>::max(), out)) {
    fail(key, "expected an unsigned integer or null, found " + describe(*v));
  }
  return out;
}

std::optional<Rgb> Args::optional_colour(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  const char* expected = "expected an array of three integers 0 to 255 (red, green, blue), found ";
  if (!v->is_array() || v->size() != 3) fail(key, expected + describe(*v));
  std::array<std::uint8_t, 3> c{};
  for (std::size_t i = 0; i < 3; ++i) {
    std::uint64_t out = 0;
    // The first bad element is named with its index: [255, 256, 0] fails with "found integer 256
    // at index 1". An element of 1.0 fails as well, being a float.
    if (!read_unsigned((*v)[i], 255, out)) fail(key, expected + describe((*v)[i]) + " at index " + std::to_string(i));
    c[i] = static_cast<std::uint8_t>(out);
  }
  return Rgb{c[0], c[1], c[2]};
}

// Answers a copy of the array, which may outlive the arguments, while value and optional_value
// refer into them.
Json Args::list(std::string_view key) const {
  const Json& v = require(key);
  if (!v.is_array()) fail(key, "expected an array, found " + describe(v));
  return v;
}

const Json& Args::value(std::string_view key) const {
  const Json& v = require(key);
  if (v.is_null()) fail(key, "expected a value, found null");
  return v;
}

const Json* Args::optional_value(std::string_view key) const {
  const Json* v = find(key);
  return (!v || v->is_null()) ? nullptr : v;
}

}  // namespace kelpa::fw
