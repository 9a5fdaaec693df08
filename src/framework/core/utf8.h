#pragma once
// The one reader of UTF-8 byte sequences: well-formed means no overlong forms, no surrogates and
// nothing above U+10FFFF.
#include <cstddef>
#include <string_view>

namespace kelpa::fw {

// The length of the well-formed sequence that starts at `i` (1 for an ASCII byte), or 0.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i);

// The code point of the well-formed sequence that starts at `i` and its length; {0, 0} when the
// bytes there are not well-formed.
struct Utf8CodePoint {
  char32_t code_point;
  std::size_t length;
};
Utf8CodePoint utf8_code_point_at(std::string_view s, std::size_t i);

// Whether the whole of `s` is well-formed UTF-8.
bool valid_utf8(std::string_view s);

}  // namespace kelpa::fw
