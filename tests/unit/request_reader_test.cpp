// Reading a page's request text: what a page may send (cut emoji, broken bytes, hostile nesting,
// bodies that are not JSON) always gives the request's id back, and the readable ones their value.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/request_reader.h"

namespace kelpa::fw {
namespace {

// Wraps inner in depth copies of open and close: nested(2, "[", "0", "]") gives [[0]]. An empty
// close leaves every bracket open, which is how a cut body is made.
std::string nested(std::size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  // This is the exact final length, so even 30,000 levels are appended without the string growing
  // again.
  s.reserve(depth * (open.size() + close.size()) + inner.size());
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

// Pastes the text between the quotes without escaping it, so escapes and broken bytes reach the
// reader as written. A quote or backslash meant as text must already be escaped by the caller.
std::string request_with_text(const std::string& json_text) {
  return R"({"id":5,"cmd":"c","args":{"text":")" + json_text + R"("}})";
}

// An empty expected marks a text that must be refused, not one that reads as empty.
struct TextCase {
  const char* name;
  std::string sent;      // the inside of a JSON string, as a page writes it
  std::string expected;  // the text the host reads
};

TEST(ReadRequest, UnpairedSurrogatesAndBrokenBytesReadAsReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, "\ud83d\ude00"
  const TextCase cases[] = {
      {"a high surrogate at the end", "note \\ud83d", "note " + fffd},
      {"a high surrogate before plain text", "\\ud83dabc", fffd + "abc"},
      {"a high surrogate before another escape", "\\uD83D\\u0041", fffd + "A"},
      {"a high surrogate before a high-low pair", "\\ud83d\\ud83d\\ude00", fffd + grin},
      {"a lone low surrogate", "x\\ude00y", "x" + fffd + "y"},
      {"two lone low surrogates", "\\udc00\\udfff", fffd + fffd},
      {"a high surrogate before a cut escape", "\\ud83d\\u", ""},  // refused below: the escape is cut
      {"a pair stays a pair", "\\ud83d\\ude00", grin},
      {"an escaped backslash is not an escape", "\\\\ud83d", "\\ud83d"},
      {"an escaped backslash before a lone surrogate", "\\\\\\ud83d", "\\" + fffd},
      {"a raw byte that is not UTF-8",
       "a\xFF"
       "b",
       "a" + fffd + "b"},
      {"a surrogate written as bytes", "\xED\xA0\xBD", fffd + fffd + fffd},
      {"a cut two-byte sequence", "\xC3", fffd},
      {"well-formed text is untouched", "ёжик 中文 " + grin + " \\n \\\" \\u00e9", "ёжик 中文 " + grin + " \n \" é"},
  };
  for (const auto& c : cases) {
    const ReadRequest r = read_request(request_with_text(c.sent));
    // Checked ahead of the branch below, because a refused request must give its id back too.
    EXPECT_EQ(r.id, 5) << c.name;
    if (c.expected.empty()) {
      EXPECT_FALSE(r.ok()) << c.name;
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(r.request["args"]["text"].get<std::string>(), c.expected) << c.name;
  }
}

TEST(ReadRequest, UnpairedSurrogatesInNamesAndOutsideArgumentsToo) {
  // In a raw string the escapes are sent as they stand. They sit in the id, in a member name and
  // in an array element, so replacement cannot be limited to argument values.
  const ReadRequest r = read_request(R"({"id":"a\ud800","cmd":"c","args":{"k\udc00":["\ud83d"]}})");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.id, "a\xEF\xBF\xBD");
  EXPECT_EQ(r.request["args"]["k\xEF\xBF\xBD"][0], "\xEF\xBF\xBD");
}

// A null id means that none can be recovered from the text.
struct DepthCase {
  const char* name;
  std::string text;
  bool ok;
  Json id;
};

TEST(ReadRequest, RefusesNestingDeeperThanTheLimitWithTheRequestsId) {
  // With a limit of 64, 62 brackets inside "args" make exactly 64 levels and pass; 63 make 65 and
  // are refused. In the cut case the id after the brackets lies inside the innermost open array,
  // not in the request object, so the answer is null.
  const std::size_t limit = kMaxRequestDepth;
  // The request object itself and "args" take two levels.
  const DepthCase cases[] = {
      {"arguments at the limit", R"({"id":1,"cmd":"c","args":{"v":)" + nested(limit - 2, "[", "0", "]") + "}}", true,
       1},
      {"arguments one level deeper", R"({"id":2,"cmd":"c","args":{"v":)" + nested(limit - 1, "[", "0", "]") + "}}",
       false, 2},
      {"an event payload 30,000 deep",
       R"({"id":3,"cmd":"event.emit","args":{"event":"e","payload":)" + nested(30000, "{\"a\":", "1", "}") + "}}",
       false, 3},
      {"SQL parameters 30,000 deep",
       R"({"id":4,"cmd":"sql.execute","args":{"db":"d","query":"q","values":)" + nested(30000, "[", "", "]") + "}}",
       false, 4},
      {"the id itself 30,000 deep", R"({"id":)" + nested(30000, "[", "7", "]") + R"(,"cmd":"c"})", false, nullptr},
      {"deep and cut, the id after it", R"({"cmd":"c","args":)" + nested(30000, "[", "", "") + R"(,"id":9})", false,
       nullptr},
      {"brackets inside text do not count", R"({"id":6,"cmd":"c","args":{"t":")" + std::string(30000, '[') + R"("}})",
       true, 6},
  };
  for (const auto& c : cases) {
    const ReadRequest r = read_request(c.text);
    EXPECT_EQ(r.ok(), c.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.id, c.id) << c.name;
    if (!c.ok) {
      // rfind with position 0 can match only at the start, so this is a test for the prefix.
      EXPECT_EQ(r.error.rfind("invalid request: ", 0), 0u) << c.name << ": " << r.error;
    }
  }
  // Here the brackets hang directly on the request object: 64 of them and the object make 65
  // levels.
  EXPECT_EQ(read_request(R"({"id":2,"args":)" + nested(limit, "[", "", "]") + "}").error,
            "invalid request: arrays and objects nested deeper than 64 levels");
}

struct IdCase {
  const char* name;
  std::string text;
  Json id;
};

TEST(ReadRequest, FindsTheIdOfBodiesThatCannotBeRead) {
  // Only an id member of the outermost object counts, found even when the text around it is not
  // JSON. A number that ends with the text is taken as far as it goes, and of repeated ids the
  // last wins. An id that is an object, no JSON value or too large for a double (1e999) gives
  // null, as does one seen only in a nested object or inside an array.
  const IdCase cases[] = {
      {"cut after the id", R"({"id":17,"cmd":"save","args":{"text":"abc)", 17},
      {"cut inside the id", R"({"id":1)", 1},
      {"bad arguments before the id", R"({"cmd":"c","args":{bad: [1,]}, "id": 42 , "x":1})", 42},
      {"a text id", R"({"id":"link-3","cmd":"c","args":{)", "link-3"},
      {"a text id with an escape", R"( { "id" : "a\"b" , "cmd" : )", "a\"b"},
      {"a quoted brace before the id", R"({"args":{"t":"}{,\"id\":1"},"id":8,)", 8},
      {"the last of repeated ids", R"({"id":1,"id":2,"cmd":)", 2},
      {"an id that is an object", R"({"id":{"n":1},"cmd":)", nullptr},
      {"an id that is not a value", R"({"id":nope,"cmd":"c"})", nullptr},
      {"an id out of range", R"({"id":1e999,"cmd":"c")", nullptr},
      {"an id in a nested object only", R"({"args":{"id":3},"cmd":)", nullptr},
      {"an array, cut", R"([{"id":3},)", nullptr},
      {"not JSON at all", "hello", nullptr},
      {"empty", "", nullptr},
  };
  for (const auto& c : cases) {
    const ReadRequest r = read_request(c.text);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.id, c.id) << c.name;
    // The error must stay on one line, even when the body is broken.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.name;
    EXPECT_EQ(r.error.rfind("invalid request: ", 0), 0u) << c.name << ": " << r.error;
  }
}

TEST(ReadRequest, ReadsWellFormedRequestsAsTheJsonReaderDoes) {
  // Written without spaces and with "b" before "a", so the dump below equals it only if members
  // keep their order and are not sorted.
  const std::string text = R"({"id":12,"cmd":"sql.select","args":{"b":[1,2.5,null,true,"x"],"a":{}}})";
  const ReadRequest r = read_request(text);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.id, 12);
  EXPECT_EQ(r.request, Json::parse(text));
  EXPECT_EQ(dump_json(r.request), text);  // member order as sent
}

}  // namespace
}  // namespace kelpa::fw
