#include "capture/capture_text.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/utf8.h"

namespace kelpa {
namespace {

// Bytes that are not well-formed UTF-8 are each written as U+FFFD, exactly where the shared reader
// refuses them; well-formed text, multi-byte included, is copied as it is.
TEST(CaptureText, QuotesOnlyWellFormedUtf8) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"ascii", "shot.png", "\"shot.png\""},
      {"two, three and four bytes", "Снимок ✓ 😀", "\"Снимок ✓ 😀\""},
      {"the last code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
      {"overlong slash", "a\xc0\xaf", "\"a\\u{fffd}\\u{fffd}\""},
      {"overlong three-byte form", "\xe0\x80\xaf", "\"\\u{fffd}\\u{fffd}\\u{fffd}\""},
      {"overlong four-byte form", "\xf0\x80\x80\xaf", "\"\\u{fffd}\\u{fffd}\\u{fffd}\\u{fffd}\""},
      {"overlong NUL", "\xc0\x80", "\"\\u{fffd}\\u{fffd}\""},
      {"high surrogate", "\xed\xa0\x80", "\"\\u{fffd}\\u{fffd}\\u{fffd}\""},
      {"low surrogate", "\xed\xbf\xbf!", "\"\\u{fffd}\\u{fffd}\\u{fffd}!\""},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\"\\u{fffd}\\u{fffd}\\u{fffd}\\u{fffd}\""},
      {"cut short at the end", "x\xe2\x82", "\"x\\u{fffd}\\u{fffd}\""},
      {"cut short before ASCII", "\xf0\x9f\x98z", "\"\\u{fffd}\\u{fffd}\\u{fffd}z\""},
      {"a lone continuation byte", "\x80\xd0\xaf", "\"\\u{fffd}Я\""},
      {"a byte that never starts a sequence", "\xff", "\"\\u{fffd}\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string quoted = quote_literal(c.text);
    EXPECT_EQ(quoted, c.expected);
    EXPECT_EQ(quoted.find("\\u{fffd}") == std::string::npos, fw::valid_utf8(c.text));
  }
}

// White space is trimmed only when it is well-formed: an overlong form of a space or of a no-break
// space is not a space, and neither is a cut or broken sequence.
TEST(CaptureText, TrimsOnlyWellFormedWhiteSpace) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"ASCII and Unicode spaces", " \t\xc2\xa0Имя\xe3\x80\x80\xe2\x80\xa8\n", "Имя"},
      {"overlong space at the start", "\xc0\xa0name", "\xc0\xa0name"},
      {"overlong space at the end", "name\xc0\xa0", "name\xc0\xa0"},
      {"overlong no-break space", "\xe0\x82\xa0name\xe0\x82\xa0", "\xe0\x82\xa0name\xe0\x82\xa0"},
      {"a surrogate stays", " \xed\xa0\x80 ", "\xed\xa0\x80"},
      {"a cut space stays", " name \xe3\x80", "name \xe3\x80"},
      {"a cut space at the start stays", "\xe3\x80 name", "\xe3\x80 name"},
      {"only spaces", " \xc2\xa0 ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(trim_unicode_space(c.text)), c.expected);
  }
}

}  // namespace
}  // namespace kelpa
