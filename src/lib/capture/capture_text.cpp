/*
 * Turns untrusted or odd text into forms that can be shown and compared: quoted literals for
 * messages, and text without surrounding white space. Both walk UTF-8 one code point at a time and
 * must also get past bytes that do not decode.
 */
#include "capture/capture_text.h"

#include <cstdio>

#include "data/data_dir.h"
#include "framework/core/log.h"
#include "framework/core/utf8.h"

namespace kelpa {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// The start of the code point that ends at `end` (exclusive), or `end` when there is none.
std::size_t start_before(std::string_view s, std::size_t end) {
  // Steps back over continuation bytes, looking at no more than the four bytes a UTF-8 sequence
  // can have, so a long run of stray continuation bytes costs little.
  std::size_t i = end;
  while (i > 0 && end - i < 4) {
    --i;
    if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return i;
  }
  return end;
}

}  // namespace

std::string quote_literal(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    auto [cp, n] = fw::utf8_code_point_at(text, i);
    if (n == 0) {
      out += "\\u{fffd}";
      ++i;
      continue;
    }
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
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
      case 0:
        out += "\\0";
        break;
      default:
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(cp));
          out += buf;
        } else {
          out.append(text.substr(i, n));
        }
    }
    i += n;
  }
  return out + "\"";
}

std::string quote_path(const std::filesystem::path& path) { return quote_literal(path_text(path)); }

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    auto [cp, n] = fw::utf8_code_point_at(text, begin);
    if (n == 0 || !is_white_space(cp)) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = start_before(text, end);
    if (start == end) break;
    auto [cp, n] = fw::utf8_code_point_at(text, start);
    // The code point must end exactly at `end`. For a space followed by a stray 0x80, start is 0
    // and n is 1 but end is 2, so both bytes stay.
    if (n == 0 || start + n != end || !is_white_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace kelpa
