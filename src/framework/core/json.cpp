#include "framework/core/json.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "framework/core/utf8.h"

namespace kelpa::fw {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Whether any of the eight bytes is a control character, a quotation mark or a backslash. (The
// "has a byte less than n" and "has a zero byte" word tricks; bytes of 0x80 and up never count.)
bool needs_escape(std::uint64_t x) {
  const std::uint64_t control = (x - kOnes * 0x20) & ~x & kHighs;
  const std::uint64_t q = x ^ (kOnes * '"');
  const std::uint64_t b = x ^ (kOnes * '\\');
  const std::uint64_t quote = (q - kOnes) & ~q & kHighs;
  const std::uint64_t backslash = (b - kOnes) & ~b & kHighs;
  return (control | quote | backslash) != 0;
}

void write_string(std::string& out, std::string_view s) {
  if (!valid_utf8(s)) {
    // The rare text with broken bytes: the library's own replacement rules.
    out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out.push_back('"');
  std::size_t run = 0;
  const std::size_t size = s.size();
  for (std::size_t i = 0; i < size; ++i) {
    // Eight bytes at a time while none of them needs escaping.
    while (size - i >= 8) {
      std::uint64_t x;
      std::memcpy(&x, s.data() + i, 8);
      if (needs_escape(x)) break;
      i += 8;
    }
    if (i >= size) break;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static const char hex[] = "0123456789abcdef";
        const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
        out.append(escaped, sizeof escaped);
      }
    }
  }
  out.append(s.substr(run));
  out.push_back('"');
}

template <typename N>
void write_integer(std::string& out, N n) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

// A generous guess of the text's length, so that the output grows once.
std::size_t size_hint(const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      return v.get_ref<const std::string&>().size() + 2;
    case Json::value_t::array: {
      std::size_t n = 2;
      for (const auto& e : v) n += size_hint(e) + 1;
      return n;
    }
    case Json::value_t::object: {
      std::size_t n = 2;
      for (const auto& [key, e] : v.items()) n += key.size() + 4 + size_hint(e);
      return n;
    }
    default:
      return 24;
  }
}

void write_value(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      out += "null";
      return;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer:
      write_integer(out, v.get<std::int64_t>());
      return;
    case Json::value_t::number_unsigned:
      write_integer(out, v.get<std::uint64_t>());
      return;
    case Json::value_t::string:
      write_string(out, v.get_ref<const std::string&>());
      return;
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : v) {
        if (!first) out.push_back(',');
        first = false;
        write_value(out, e);
      }
      out.push_back(']');
      return;
    }
    case Json::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        write_string(out, it.key());
        out.push_back(':');
        write_value(out, it.value());
      }
      out.push_back('}');
      return;
    }
    default:  // floating-point numbers, binary values, discarded: the library's own form
      out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) { write_string(out, text); }

void append_json(std::string& out, const Json& value) { write_value(out, value); }

std::string dump_json(const Json& value) {
  std::string out;
  out.reserve(size_hint(value));
  write_value(out, value);
  return out;
}

}  // namespace kelpa::fw
