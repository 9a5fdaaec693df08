// A request longer than its command takes is refused at once, before its text is read, under its
// own id; the commands that carry a user's content take realistic big content.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_harness.h"
#include "framework/core/window_events.h"
#include "framework/services/base64.h"
#include "service_harness.h"
#include "sql_harness.h"

namespace kelpa::fwtest {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// `{"id":..,"cmd":..,"args":{"text":"nnn…"}}` of exactly `size` bytes, or with `open` the text cut
// after the padding, which no JSON reader takes.
std::string padded(const std::string& head, std::size_t size, bool open = false) {
  const std::string tail = open ? "" : "\"}}";
  std::string text = head + R"("args":{"text":")";
  text.append(size - text.size() - tail.size(), 'n');
  return text + tail;
}

class RequestLimits : public ::testing::Test {
 protected:
  // "probe" takes the default, "carry" declares 8 MiB; both count the runs of their bodies.
  static CommandTable program_table(int& runs) {
    CommandTable t;
    t.sync("probe", [&runs](Call&) -> Json { return ++runs; });
    t.sync(
        "carry", [&runs](Call&) -> Json { return ++runs; }, 8 * kMiB);
    t.sync(
        "echo",
        [&runs](Call& call) -> Json {
          ++runs;
          return call.args().text("text");
        },
        8 * kMiB);
    return t;
  }

  // Sends the text; the reply's text when it came before handle_message returned.
  std::optional<std::string> text_at_once(const std::string& text, const std::string& window = "main") {
    std::optional<std::string> reply;
    harness_.app().handle_message(window, text, [&](std::string r) { reply = std::move(r); });
    return reply;
  }

  // Sends the text; the reply when it came before handle_message returned.
  std::optional<Json> answered_at_once(const std::string& text) {
    const std::optional<std::string> reply = text_at_once(text);
    if (!reply) return std::nullopt;
    return Json::parse(*reply);
  }

  Json answer(const std::string& text) {
    auto slot = std::make_shared<std::optional<std::string>>();
    harness_.app().handle_message("main", text, [slot](std::string r) { *slot = std::move(r); });
    EXPECT_TRUE(harness_.platform().pump_until([&] { return slot->has_value(); })) << text.substr(0, 80);
    return slot->has_value() ? Json::parse(**slot) : Json();
  }

  ServiceEnv env_;  // first: the application reads the environment when it is built
  int runs_ = 0;
  CommandTable table_ = program_table(runs_);
  AppHarness harness_{test_manifest(), [this](AppBuilder& b) {
                        b.service(make_event_service()).service(make_fs_service()).commands(table_);
                      }};
};

TEST_F(RequestLimits, AnOversizedRequestIsRefusedAtOnceUnreadUnderItsId) {
  const std::string probe_refusal = "request too large: command probe takes at most 4194304 bytes";
  struct Case {
    const char* name;
    std::string text;
    Json id;
    std::string error;
  };
  const Case cases[] = {
      {"one byte over the default", padded(R"({"id":1,"cmd":"probe",)", 4 * kMiB + 1), 1, probe_refusal},
      // Read, it would be refused as a cut text; its size is all the host looks at.
      {"a 50 MB text that is no JSON", padded(R"({"id":2,"cmd":"probe",)", 50 * kMiB, true), 2, probe_refusal},
      {"the name after the arguments",
       R"({"args":{"x":")" + std::string(5 * kMiB, 'n') + R"("},"cmd":"probe","id":"late"})", "late", probe_refusal},
      // The reader keeps the last of repeated names, and so does the limit.
      {"a larger command's name first, then this one's",
       R"({"id":3,"cmd":"carry","args":{"x":")" + std::string(5 * kMiB, 'n') + R"("},"cmd":"probe"})", 3,
       probe_refusal},
      {"over a declared limit", padded(R"({"id":4,"cmd":"carry",)", 8 * kMiB + 1), 4,
       "request too large: command carry takes at most 8388608 bytes"},
      {"a name nobody registered", padded(R"({"id":5,"cmd":"nope",)", 5 * kMiB), 5,
       "request too large: command nope takes at most 4194304 bytes"},
      {"a service command", padded(R"({"id":6,"cmd":"fs.exists",)", 5 * kMiB), 6,
       "request too large: command fs.exists takes at most 4194304 bytes"},
      {"no command name", padded(R"({"id":7,"cmd":17,)", 5 * kMiB), 7,
       "request too large: a request takes at most 4194304 bytes"},
  };
  for (const auto& c : cases) {
    const std::optional<Json> reply = answered_at_once(c.text);
    ASSERT_TRUE(reply) << c.name << ": not answered at once";
    EXPECT_EQ(*reply, Json({{"id", c.id}, {"ok", false}, {"error", c.error}})) << c.name;
  }
  EXPECT_EQ(runs_, 0);
  // The next request is read and runs as ever.
  EXPECT_EQ(answer(R"({"id":8,"cmd":"probe","args":{}})"), Json({{"id", 8}, {"ok", true}, {"value", 1}}));
}

TEST_F(RequestLimits, RequestsUpToTheirLimitRun) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"exactly the default", padded(R"({"id":1,"cmd":"probe",)", 4 * kMiB)},
      {"exactly a declared limit", padded(R"({"id":2,"cmd":"carry",)", 8 * kMiB)},
  };
  int expected = 0;
  for (const auto& c : cases) {
    const Json reply = answer(c.text);
    EXPECT_EQ(reply["ok"], true) << c.name << ": " << dump_json(reply);
    EXPECT_EQ(runs_, ++expected) << c.name;
  }
}

TEST_F(RequestLimits, ALongRequestIsReadApartAndItsWindowsLaterRequestsWaitForIt) {
  std::vector<Json> replies;  // in the order they came
  const auto send = [&](const std::string& label, const std::string& text) {
    harness_.app().handle_message(label, text, [&replies](std::string r) { replies.push_back(Json::parse(r)); });
  };
  send("main", padded(R"({"id":1,"cmd":"carry",)", 2 * kMiB));
  send("main", R"({"id":2,"cmd":"probe","args":{}})");
  send("main", R"({"id":"bad","cmd":)");  // cut: answered under its id, in its turn
  // Another window's request does not wait for it.
  send("other", R"({"id":3,"cmd":"probe","args":{}})");
  ASSERT_EQ(replies.size(), 1u) << "the long request was read and run before the call returned";
  EXPECT_EQ(replies[0], Json({{"id", 3}, {"ok", true}, {"value", 1}}));

  ASSERT_TRUE(harness_.platform().pump_until([&] { return replies.size() == 4; }));
  EXPECT_EQ(replies[1], Json({{"id", 1}, {"ok", true}, {"value", 2}}));
  EXPECT_EQ(replies[2], Json({{"id", 2}, {"ok", true}, {"value", 3}}));
  EXPECT_EQ(replies[3]["id"], "bad");
  EXPECT_EQ(replies[3]["ok"], false);
  // Once the queue is empty, a short request runs at once again.
  send("main", R"({"id":4,"cmd":"probe","args":{}})");
  ASSERT_EQ(replies.size(), 5u);
  EXPECT_EQ(replies[4], Json({{"id", 4}, {"ok", true}, {"value", 4}}));
}

// A part of a long request as the page sends it.
std::string part(const Json& id, const std::string& command, std::size_t index, bool last, std::string_view text) {
  Json head = {{"id", id}, {"cmd", command}, {"index", index}, {"last", last}};
  return "part:" + dump_json(head) + "\n" + std::string(text);
}

TEST_F(RequestLimits, ALongRequestSentInPartsIsJoinedAndRunWhenItsLastPartComes) {
  std::string text;
  while (text.size() < 3 * kMiB) text += "Строка заметки с \"кавычками\" и 😀.\n";
  const std::string request = dump_json(Json{{"id", 1}, {"cmd", "echo"}, {"args", {{"text", text}}}});
  // Cut where the page cuts: between characters, never inside one.
  const auto cut_near = [&](std::size_t at) {
    while ((static_cast<unsigned char>(request[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  const std::size_t first = cut_near(kMiB);
  const std::size_t second = cut_near(2 * kMiB);
  std::vector<std::string> replies;
  const auto send = [&](const std::string& part_text) {
    harness_.app().handle_message("main", part_text, [&replies](std::string r) { replies.push_back(std::move(r)); });
  };
  send(part(1, "echo", 0, false, std::string_view(request).substr(0, first)));
  send(part(1, "echo", 1, false, std::string_view(request).substr(first, second - first)));
  // Parts before the last are answered with an empty text, and nothing runs yet.
  EXPECT_EQ(replies, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(runs_, 0);
  send(part(1, "echo", 2, true, std::string_view(request).substr(second)));
  ASSERT_TRUE(harness_.platform().pump_until([&] { return replies.size() == 3; }));
  EXPECT_EQ(Json::parse(replies[2]), Json({{"id", 1}, {"ok", true}, {"value", text}}));
  EXPECT_EQ(runs_, 1);
  // A short request after it is as ever.
  EXPECT_EQ(answer(R"({"id":2,"cmd":"probe","args":{}})"), Json({{"id", 2}, {"ok", true}, {"value", 2}}));
}

TEST_F(RequestLimits, APartThatCannotBelongToAWholeRequestIsRefusedAndNothingRuns) {
  const std::string cut_off = "the page's earlier parts";
  struct Case {
    const char* name;
    std::vector<std::string> before;  // parts sent first, each answered with an empty text
    std::string part;
    Json id;
    std::string error;
  };
  const Case cases[] = {
      {"no line after the head",
       {},
       R"(part:{"id":5,"cmd":"echo","index":0,"last":true})",
       nullptr,
       "invalid request: a request part without a readable head"},
      {"a head without its index",
       {},
       "part:{\"id\":6,\"cmd\":\"echo\",\"last\":true}\n{}",
       6,
       "invalid request: a request part without a readable head"},
      {"a head that is no JSON",
       {},
       "part:{\"id\":7,\n{}",
       nullptr,
       "invalid request: a request part without a readable head"},
      {"the second part first",
       {},
       part(8, "echo", 1, true, "}"),
       8,
       "invalid request: part 1 of request 8 came out of order"},
      {"a part skipped",
       {part(9, "echo", 0, false, "{")},
       part(9, "echo", 2, true, "}"),
       9,
       "invalid request: part 2 of request 9 came out of order"},
      {"another request's part between",
       {part(10, "echo", 0, false, "{")},
       part(11, "echo", 1, true, "}"),
       11,
       "invalid request: part 1 of request 11 came out of order"},
      {"past the command's limit",
       {part(12, "probe", 0, false, std::string(3 * kMiB, 'n'))},
       part(12, "probe", 1, true, std::string(kMiB + 1, 'n')),
       12,
       "request too large: command probe takes at most 4194304 bytes"},
  };
  for (const auto& c : cases) {
    for (const auto& earlier : c.before) EXPECT_EQ(text_at_once(earlier), "") << c.name << ": " << cut_off;
    const std::optional<Json> reply = answered_at_once(c.part);
    ASSERT_TRUE(reply) << c.name << ": not answered at once";
    EXPECT_EQ(*reply, Json({{"id", c.id}, {"ok", false}, {"error", c.error}})) << c.name;
  }
  EXPECT_EQ(runs_, 0);
  // A request refused past its limit is dropped: its next part is out of order.
  EXPECT_EQ(*answered_at_once(part(12, "probe", 2, true, "}")),
            Json({{"id", 12}, {"ok", false}, {"error", "invalid request: part 2 of request 12 came out of order"}}));
}

TEST_F(RequestLimits, APartsRequestLeftUnfinishedGoesWithItsPageOrTheNextOne) {
  const std::string whole = R"({"id":1,"cmd":"echo","args":{"text":"joined"}})";
  const auto first = [&](const Json& id) { return part(id, "echo", 0, false, std::string_view(whole).substr(0, 10)); };
  const auto rest = [&](const Json& id) { return part(id, "echo", 1, true, std::string_view(whole).substr(10)); };
  const std::string dropped = "invalid request: part 1 of request 1 came out of order";
  // The page went away between two parts: the request is dropped with it.
  EXPECT_EQ(text_at_once(first(1)), "");
  fw::report_window_event(harness_.app(), "main", fw::WindowEventKind::PageGone);
  EXPECT_EQ(answered_at_once(rest(1))->at("error"), dropped);
  // A new request's first part drops the one left unfinished; another window's parts are its own.
  EXPECT_EQ(text_at_once(first(1)), "");
  EXPECT_EQ(text_at_once(first(1), "other"), "");
  EXPECT_EQ(text_at_once(part(2, "echo", 0, false, "{")), "");
  EXPECT_EQ(answered_at_once(rest(1))->at("error"), dropped);
  std::optional<std::string> other;
  harness_.app().handle_message("other", rest(1), [&](std::string r) { other = std::move(r); });
  ASSERT_TRUE(harness_.platform().pump_until([&] { return other.has_value(); }));
  EXPECT_EQ(Json::parse(*other), Json({{"id", 1}, {"ok", true}, {"value", "joined"}}));
}

TEST_F(RequestLimits, TheBridgeIsGivenTheDeclaredLimitsOfBothTables) {
  const Json limits = harness_.app().request_limits();
  EXPECT_EQ(limits["default"], kDefaultRequestLimit);
  EXPECT_EQ(limits["commands"]["carry"], 8 * kMiB);
  EXPECT_EQ(limits["commands"]["fs.write_file"], kContentRequestLimit);
  EXPECT_FALSE(limits["commands"].contains("probe"));
  EXPECT_FALSE(limits["commands"].contains("fs.exists"));
}

// The framework's services with the content the pages send at its largest.
TEST(ContentCommands, TakeBigPicturesAndTheChangeListsOfManyNotes) {
  ServiceEnv env;
  Harness h;
  h.value("main", "event.listen", {{"event", "notes-changed"}});
  // What a trash of 100,000 notes tells the other windows.
  Json ids = Json::array();
  for (int i = 0; i < 100000; ++i) ids.push_back("0190b6c4-7d2e-7a51-9c3f-" + std::to_string(100000000000 + i));
  const Json changes = {{"sourceWindowLabel", "main"}, {"modified", ids}, {"membership", ids}};
  ASSERT_GT(dump_json(changes).size(), kDefaultRequestLimit);
  EXPECT_EQ(h.value("main", "event.emit", {{"event", "notes-changed"}, {"payload", changes}}), nullptr);

  // A 4096x4096 picture as large as its PNG gets: noise keeps every pixel's four bytes.
  std::string picture(std::size_t{4096} * 4096 * 4, '\0');
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 2654435761u) >> 13);
  const auto path = env.data_home() / kIdentifier / "drawings" / "backdrop.png";
  std::filesystem::create_directories(path.parent_path());
  EXPECT_EQ(h.value("main", "fs.write_file", {{"path", path.string()}, {"data", fw::encode_base64(picture)}}), nullptr);
  EXPECT_EQ(std::filesystem::file_size(path), picture.size());
}

// The program's statements carry a note's whole text.
TEST(ContentCommands, TakeANoteOfAMegabyte) {
  sqltest::DbFolder folder;
  sqltest::SqlHarness h(sqltest::tiny_options(folder.url()));
  ASSERT_TRUE(h.call("sql.load", {{"db", folder.url()}}).ok);
  std::string text;
  while (text.size() < kMiB) text += "Строка заметки с \"кавычками\"\tи табуляцией.\n";
  const auto id = h.value("begin_transaction", {{"db", folder.url()}}).get<std::uint64_t>();
  EXPECT_EQ(h.call("execute_in_transaction",
                   {{"id", id}, {"sql", "INSERT INTO t (name) VALUES (?)"}, {"values", Json::array({text})}})
                .value["rowsAffected"],
            1);
  EXPECT_TRUE(h.call("commit_transaction", {{"id", id}}).ok);
  EXPECT_EQ(h.value("sql.select", {{"db", folder.url()}, {"query", "SELECT name FROM t"}, {"values", Json::array()}}),
            Json::array({Json{{"name", text}}}));
}

}  // namespace
}  // namespace kelpa::fwtest
