// The host's JSON writer must give exactly the text the JSON library gives (with invalid UTF-8
// replaced), only faster.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "framework/core/json.h"

namespace {

using kelpa::fw::dump_json;
using kelpa::fw::Json;

std::string library_dump(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

TEST(DumpJson, WritesWhatTheLibraryWrites) {
  const std::vector<Json> cases = {
      Json(nullptr),
      Json(true),
      Json(false),
      Json(0),
      Json(-42),
      Json(std::numeric_limits<std::int64_t>::min()),
      Json(std::numeric_limits<std::uint64_t>::max()),
      Json(1.5),
      Json(-0.0),
      Json(1e300),
      Json(""),
      Json("plain"),
      Json("quote \" backslash \\ slash / tab \t newline \n cr \r bs \b ff \f"),
      Json(std::string("nul \0 and \x01 \x1f \x7f", 15)),
      Json("кириллица, ёжик и emoji 😀 и 中文"),
      Json("\xC3\x28 broken two-byte"),
      Json("\xE2\x82 truncated three-byte"),
      Json("overlong \xC0\xAF slash"),
      Json("surrogate \xED\xA0\x80 half"),
      Json("above \xF4\x90\x80\x80 the range"),
      Json("lone continuation \x80 byte"),
      Json("ends in a lead byte \xF0"),
      Json::array(),
      Json::object(),
      Json::parse(R"({"b":1,"a":[1,"two",{"c":null,"d":[true,false]}],"e":{},"f":[]})"),
  };
  for (const Json& value : cases) {
    EXPECT_EQ(dump_json(value), library_dump(value)) << library_dump(value);
  }
  // Keys are text too, and objects keep their order.
  Json object = Json::object();
  object["z\"key"] = 1;
  object["\xFF bad key"] = "v";
  object["ключ"] = Json::array({1, 2.25, "x"});
  EXPECT_EQ(dump_json(object), library_dump(object));
}

TEST(DumpJson, AgreesWithTheLibraryOnRandomBytes) {
  std::mt19937 rng(20261213);
  // Bytes drawn mostly from the interesting ranges: ASCII, escapes, lead and continuation bytes.
  const std::string alphabet = std::string("aZ09 \"\\/\b\f\n\r\t\x01\x1f\x7f", 17) +
                               "\x80\xBF\xC0\xC2\xDF\xE0\xE1\xED\xEF\xF0\xF4\xF5\xFF\xA0\x9F\x90\x8F";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(rng() % 48);
    // Mostly plain letters, so that long clean runs and the bytes around them both occur.
    for (int i = 0; i < length; ++i)
      text.push_back(rng() % 3 == 0 ? alphabet[rng() % alphabet.size()] : 'a' + rng() % 26);
    const Json value = Json::array({text, Json::object({{text, text}})});
    ASSERT_EQ(dump_json(value), library_dump(value)) << "round " << round;
  }
}

}  // namespace
