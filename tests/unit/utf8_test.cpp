#include "framework/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kelpa::fw {
namespace {

TEST(Utf8, Validation) {
  EXPECT_TRUE(valid_utf8("plain"));
  EXPECT_TRUE(valid_utf8("Быстрая заметка ✓ 😀"));
  EXPECT_FALSE(valid_utf8("\xc0\xaf"));          // overlong
  EXPECT_FALSE(valid_utf8("\xed\xa0\x80"));      // surrogate
  EXPECT_FALSE(valid_utf8("\xe2\x82"));          // cut short
  EXPECT_FALSE(valid_utf8("\xf4\x90\x80\x80"));  // beyond U+10FFFF
}

TEST(Utf8, BrokenByteAfterAnAsciiRunIsFound) {
  // The eight-byte ASCII step must not carry the reader past a broken byte at any offset.
  for (std::size_t at = 0; at < 20; ++at) {
    std::string text(20, 'a');
    text[at] = '\xff';
    SCOPED_TRACE(at);
    EXPECT_FALSE(valid_utf8(text));
  }
  EXPECT_TRUE(valid_utf8(std::string(17, 'a') + "é"));
}

TEST(Utf8, SequenceLength) {
  struct Case {
    std::string text;
    std::size_t at;
    std::size_t expected;
  } cases[] = {
      {"a", 0, 1},
      {"é", 0, 2},
      {"✓", 0, 3},
      {"😀", 0, 4},
      {"x😀", 1, 4},
      {"\xe0\x9f\xbf", 0, 0},      // overlong three-byte form
      {"\xf0\x8f\xbf\xbf", 0, 0},  // overlong four-byte form
      {"\xed\xa0\x80", 0, 0},      // surrogate
      {"\xf4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xe2\x82", 0, 0},          // cut short
      {"\xe2\x28\xa1", 0, 0},      // a continuation byte missing
      {"\x80", 0, 0},              // a lone continuation byte
      {"\xc1\xbf", 0, 0},          // a lead byte that is never valid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8_sequence_length(c.text, c.at), c.expected);
  }
}

TEST(Utf8, CodePoint) {
  struct Case {
    std::string text;
    char32_t code_point;
    std::size_t length;
  } cases[] = {
      {"a", U'a', 1},                     // ASCII
      {"Я", U'Я', 2},                     // two bytes
      {"✓", U'✓', 3},                     // three bytes
      {"😀", U'😀', 4},                     // four bytes
      {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},  // the last code point
      {"\xc0\xaf", 0, 0},                 // overlong
      {"\xed\xa0\x80", 0, 0},             // surrogate
      {"\xe2\x82", 0, 0},                 // cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [code_point, length] = utf8_code_point_at(c.text, 0);
    EXPECT_EQ(code_point, c.code_point);
    EXPECT_EQ(length, c.length);
  }
}

}  // namespace
}  // namespace kelpa::fw
