/*
 * Checks and decodes UTF-8. utf8_sequence_length holds the rules for a single sequence; the
 * decoder and the whole-string check both build on it, so they agree on what is well-formed. The
 * index passed in must lie inside the string, since the byte there is read without a check.
 */
#include "framework/core/utf8.h"

#include <cstdint>
#include <cstring>

namespace kelpa::fw {

std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  std::size_t more;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    more = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    more = 2;
    // The narrower ranges shut out overlong forms after E0 and surrogates after ED: ED A0 80 would
    // be U+D800.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    more = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    // Continuation bytes, C0, C1 and F5 upwards cannot start a sequence.
    return 0;
  }
  // With more = 2, at least three bytes must remain; a sequence cut off by the end is refused.
  if (s.size() - i <= more) return 0;
  const auto second = static_cast<unsigned char>(s[i + 1]);
  if (second < lo || second > hi) return 0;
  for (std::size_t k = 2; k <= more; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return more + 1;
}

Utf8CodePoint utf8_code_point_at(std::string_view s, std::size_t i) {
  const std::size_t length = utf8_sequence_length(s, i);
  if (length == 0) return {0, 0};
  // The lead byte keeps 7, 5, 4 or 3 bits; every continuation byte 6.
  static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // E2 82 AC: the lead gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
  char32_t code_point = static_cast<unsigned char>(s[i]) & lead_bits[length];
  for (std::size_t k = 1; k < length; ++k) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  return {code_point, length};
}

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Eight ASCII bytes at a time.
    if (s.size() - i >= 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, s.data() + i, 8);
      // ASCII bytes have the top bit clear, whatever the byte order. A mixed chunk falls through
      // and advances by one sequence.
      if ((chunk & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const std::size_t len = utf8_sequence_length(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

}  // namespace kelpa::fw
