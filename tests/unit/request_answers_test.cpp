// Every request text a page sends is answered once under its own id, also when its body cannot be
// read; text cut inside a character is carried as U+FFFD; hostile nesting is refused, not followed.
#include <gmock/gmock.h>

#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

std::string nested(std::size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

const std::string kTooDeep = "invalid request: arrays and objects nested deeper than 64 levels";

class RequestAnswers : public ServiceTest {
 protected:
  // Sends the text as it is and answers the one reply it got.
  Json send_raw(const std::string& text, const std::string& label = "main") {
    std::vector<std::string> replies;
    h().app().handle_message(label, text, [&](std::string reply) { replies.push_back(std::move(reply)); });
    h().platform().pump_until([&] { return !replies.empty(); });
    h().platform().run_pending();
    EXPECT_EQ(replies.size(), 1u);
    return replies.empty() ? Json() : Json::parse(replies.front());
  }

  std::vector<std::string> delivered() {
    h().platform().run_pending();
    std::vector<std::string> out;
    for (const auto& d : h().platform().deliveries) out.push_back(d.message);
    h().platform().deliveries.clear();
    return out;
  }
};

struct Case {
  const char* name;
  std::string text;
  Json id;
  bool ok;
  std::string error;  // the whole text, or its beginning when it ends with "..."
};

TEST_F(RequestAnswers, EveryRequestIsAnsweredUnderItsOwnId) {
  const Case cases[] = {
      {"a payload cut inside an emoji", R"({"id":1,"cmd":"event.emit","args":{"event":"saved","payload":"a\ud83d"}})",
       1, true, ""},
      {"a payload 30,000 levels deep",
       R"({"id":2,"cmd":"event.emit","args":{"event":"saved","payload":)" + nested(30000, "[", "1", "]") + "}}", 2,
       false, kTooDeep},
      {"objects 30,000 levels deep",
       R"({"id":3,"cmd":"event.emit","args":{"event":"saved","payload":)" + nested(30000, "{\"k\":", "1", "}") + "}}",
       3, false, kTooDeep},
      {"an id 30,000 levels deep", R"({"id":)" + nested(30000, "[", "1", "]") + R"(,"cmd":"app.name"})", nullptr, false,
       kTooDeep},
      {"a cut body", R"({"id":4,"cmd":"event.emit","args":{"event":"sa)", 4, false, "invalid request: ..."},
      {"a text id and a body that is not JSON", R"({"id":"link-1","cmd":"opener.open_url","args":{url}})", "link-1",
       false, "invalid request: ..."},
      {"no command", R"({"id":5,"args":{}})", 5, false, "invalid request: a command name is required"},
      {"a readable request", R"({"id":6,"cmd":"app.name"})", 6, true, ""},
  };
  h().value("main", "event.listen", {{"event", "saved"}});
  for (const auto& c : cases) {
    const Json reply = send_raw(c.text);
    ASSERT_TRUE(reply.is_object()) << c.name;
    EXPECT_EQ(reply["id"], c.id) << c.name;
    EXPECT_EQ(reply["ok"], c.ok) << c.name << ": " << dump_json(reply);
    if (c.ok) continue;
    const std::string error = reply.value("error", "");
    if (c.error.ends_with("...")) {
      EXPECT_THAT(error, ::testing::StartsWith(c.error.substr(0, c.error.size() - 3))) << c.name;
    } else {
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
  // Only the readable event went out, its cut character as U+FFFD.
  EXPECT_THAT(delivered(), ::testing::ElementsAre("{\"event\":\"saved\",\"payload\":\"a\xEF\xBF\xBD\"}"));
}

}  // namespace
}  // namespace kelpa::fwtest
