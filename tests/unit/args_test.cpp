/*
 * Checks how typed reads on Args accept or refuse the JSON arguments of a command, and how the
 * refusals are worded. Most refusals go through error_of, which performs one read and turns the
 * CommandError into its text, with an empty string standing for success. Tests then compare either
 * the whole text or just its start, since the key and the command name are part of what is
 * promised.
 */
#include "framework/core/args.h"

#include <gtest/gtest.h>

namespace kelpa::fw {
namespace {

// Only CommandError is caught, so an exception of another type escapes and fails the test instead
// of passing for a refusal.
std::string error_of(const std::function<void(const Args&)>& read, const Json& args, const std::string& cmd = "cmd") {
  Args a(cmd, args);
  try {
    read(a);
  } catch (const CommandError& e) {
    return e.what();
  }
  return "";
}

// `value` is compared only when `ok` is true; in the refused rows its 0 is a filler.
struct U32Case {
  const char* json;
  bool ok;
  std::uint32_t value;
};

TEST(ArgsU32, AcceptsOnlyIntegersInRange) {
  // 4294967295 is the largest 32-bit value and 4294967296 the first one past it. 1e3 is a whole
  // number, yet JSON text with an exponent parses as a floating-point value and is refused.
  const U32Case cases[] = {
      {"0", true, 0},     {"7", true, 7},      {"4294967295", true, 4294967295u},
      {"-1", false, 0},   {"1.5", false, 0},   {"4294967296", false, 0},
      {"1e3", false, 0},  {"\"3\"", false, 0}, {"true", false, 0},
      {"null", false, 0}, {"[1]", false, 0},
  };
  for (const auto& c : cases) {
    Json args = Json::object();
    args["x"] = Json::parse(c.json);
    Args a("save_capture_region", args);
    if (c.ok) {
      EXPECT_EQ(a.u32("x"), c.value) << c.json;
    } else {
      std::string err = error_of([](const Args& r) { r.u32("x"); }, args, "save_capture_region");
      // rfind with position 0 can match only at the start, so this is a starts-with test; the
      // reason after the colon is left open.
      EXPECT_EQ(err.rfind("invalid args `x` for command `save_capture_region`: ", 0), 0u) << c.json << " -> " << err;
    }
  }
}

TEST(ArgsU64, RejectsNegativeAndFractions) {
  const Json big{{"id", 18446744073709551615ull}};
  // The largest 64-bit value would not survive a detour through a signed integer or a double.
  EXPECT_EQ(Args("c", big).u64("id"), 18446744073709551615ull);
  EXPECT_NE(error_of([](const Args& a) { a.u64("id"); }, Json{{"id", -5}}), "");
  // 2.0 has no fraction but is stored as a floating-point number, and the stored type decides.
  EXPECT_NE(error_of([](const Args& a) { a.u64("id"); }, Json{{"id", 2.0}}), "");
}

TEST(ArgsText, AbsentAndNullHaveDifferentReasons) {
  EXPECT_EQ(error_of([](const Args& a) { a.text("srcPath"); }, Json::object(), "save_capture_region"),
            "invalid args `srcPath` for command `save_capture_region`: command save_capture_region missing required "
            "key srcPath");
  std::string null_err = error_of([](const Args& a) { a.text("srcPath"); }, Json{{"srcPath", nullptr}});
  EXPECT_EQ(null_err.rfind("invalid args `srcPath` for command `cmd`: ", 0), 0u);
  EXPECT_EQ(null_err.find("missing required key"), std::string::npos);
}

TEST(ArgsOptional, AbsentAndNullMeanNoValue) {
  const Json args{{"n", nullptr}, {"t", "x"}};
  Args a("c", args);
  EXPECT_FALSE(a.optional_text("absent"));
  EXPECT_FALSE(a.optional_text("n"));
  EXPECT_EQ(a.optional_text("t"), "x");
  EXPECT_FALSE(a.optional_uint("n"));
  // Optional covers absence and null only: a value of the wrong type is still an error.
  EXPECT_NE(error_of([](const Args& r) { r.optional_text("t"); }, Json{{"t", 5}}), "");
  EXPECT_NE(error_of([](const Args& r) { r.optional_uint("m"); }, Json{{"m", -1}}), "");
}

TEST(ArgsColour, ExactlyThreeIntegersFrom0To255) {
  struct Case {
    const char* json;
    bool ok;
  } cases[] = {
      {"[0,0,0]", true},    {"[255,128,1]", true}, {"null", true},       {"[1,2,3,4]", false}, {"[1,2]", false},
      {"[256,0,0]", false}, {"[-1,0,0]", false},   {"[1.5,0,0]", false}, {"\"#fff\"", false},  {"{\"r\":1}", false},
  };
  for (const auto& c : cases) {
    Json args{{"background", Json::parse(c.json)}};
    std::string err = error_of([](const Args& a) { a.optional_colour("background"); }, args, "reveal_window");
    if (c.ok) {
      EXPECT_EQ(err, "") << c.json;
    } else {
      EXPECT_EQ(err.rfind("invalid args `background` for command `reveal_window`: ", 0), 0u) << c.json;
    }
  }
  const Json rgb{{"b", Json::array({1, 2, 3})}};
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(Args("c", rgb).optional_colour("b"), (Rgb{1, 2, 3}));
}

TEST(ArgsBytes, ABytesPayloadNamesTheKey) {
  Json none = Json::object();
  // The third argument marks the call as carrying a bytes payload, which gives a different text
  // from the usual "invalid args" one.
  Args a("touch_diag_log", none, true);
  try {
    a.text("line");
    FAIL();
  } catch (const CommandError& e) {
    EXPECT_STREQ(e.what(),
                 "command touch_diag_log expected a value for key line but the IPC call used a bytes payload");
  }
}

TEST(ArgsList, AcceptsAnyArray) {
  Json args{{"values", Json::parse(R"([1, "a", null, {"b": 2}])")}};
  EXPECT_EQ(Args("c", args).list("values").size(), 4u);
  EXPECT_NE(error_of([](const Args& a) { a.list("values"); }, Json{{"values", "x"}}), "");
}

TEST(ArgsDescribe, InvalidUtf8InAStringDoesNotThrow) {
  // These bytes are not valid UTF-8, and the JSON library's default dump throws its own exception
  // on them. The refusal must still arrive as a CommandError, or error_of would let the other one
  // through.
  Json args{{"t", std::string("\xff\xfe")}};
  std::string err = error_of([](const Args& a) { a.boolean("t"); }, args);
  EXPECT_NE(err.find("expected a boolean"), std::string::npos);
}

}  // namespace
}  // namespace kelpa::fw
