// The services that hand work to the desktop: clipboard, file dialogs and the opener.
#include "framework/services/base64.h"
#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

// Adds nothing to ServiceTest; it exists because GoogleTest names the suite after the fixture
// class.
class ClipboardServiceTest : public ServiceTest {};

TEST_F(ClipboardServiceTest, WritesTheDecodedImage) {
  // The length 10 keeps the two NUL bytes at the end, which shows that the image travels as bytes
  // and not as a C string.
  const std::string png("\x89PNG\r\n\x1a\n\0\0", 10);
  EXPECT_EQ(h().value("main", "clipboard.write_image", {{"image", kelpa::fw::encode_base64(png)}}), nullptr);
  ASSERT_EQ(h().platform().clipboard_backend.images.size(), 1u);
  EXPECT_EQ(h().platform().clipboard_backend.images[0], png);
}

TEST_F(ClipboardServiceTest, Failures) {
  // An asterisk is outside the base64 alphabet, so decoding fails before the backend is asked to
  // do anything.
  EXPECT_EQ(h().error("main", "clipboard.write_image", {{"image", "**"}}), "invalid base64 data");
  h().platform().clipboard_backend.fail_with = "clipboard: the image could not be decoded";
  EXPECT_EQ(h().error("main", "clipboard.write_image", {{"image", "AAAA"}}),
            "clipboard: the image could not be decoded");
  // fail_with is still set, yet the answer changes, so a missing clipboard is noticed before the
  // backend is used.
  h().platform().has_clipboard = false;
  EXPECT_EQ(h().error("main", "clipboard.write_image", {{"image", "AAAA"}}), "clipboard: not available");
  EXPECT_TRUE(h().platform().clipboard_backend.images.empty());
  // The clipboard is still missing here, but the window gets the ACL error: the grant is checked
  // before the service runs.
  EXPECT_EQ(h().error("note-1", "clipboard.write_image", {{"image", "AAAA"}}),
            "Command clipboard.write_image not allowed by ACL");
}

// The fake backend records each open or save request with its options and a done callback. A test
// plays the user by calling done, and the reply arrives in the slot that send returned.
class DialogServiceTest : public ServiceTest {
 protected:
  FakeDialogs& dialogs() { return h().platform().dialog_backend; }
  // Sends a request, checks that it waits for the user, and answers the open dialog.
  Reply open_and_answer(Json args, Dialogs::Picked picked) {
    auto slot = h().send("main", "dialog.open", std::move(args));
    // Lets queued work run first, so that a reply sent too early would show up in the check below.
    h().platform().run_pending();
    EXPECT_FALSE(slot->has_value()) << "answered before the dialog closed";
    // Without a recorded dialog, back() would be undefined behaviour; the default Reply leaves the
    // failure to the caller's own checks.
    if (dialogs().opens.empty()) return Reply{};
    dialogs().opens.back().done(std::move(picked));
    // The reply need not be there as soon as done returns, so the loop is pumped until the slot
    // fills.
    EXPECT_TRUE(h().platform().pump_until([&] { return slot->has_value(); }));
    return slot->has_value() ? Harness::parse(**slot) : Reply{};
  }
};

TEST_F(DialogServiceTest, OpenAnswersWhenTheUserCloses) {
  // The `multiple` option, not the number of files picked, decides the shape of the answer: a
  // plain string without it, an array with it, even for the single path "/a". Cancelling gives
  // null in both modes.
  struct Case {
    const char* what;
    Json options;
    Dialogs::Picked picked;
    Json expected;
  };
  using Paths = std::vector<std::string>;
  const std::vector<Case> cases = {
      {"cancelled", Json::object(), std::nullopt, nullptr},
      {"one file", Json::object(), Paths{"/home/u/a.png"}, "/home/u/a.png"},
      {"several allowed, one picked", {{"multiple", true}}, Paths{"/a"}, Json::array({"/a"})},
      {"several picked", {{"multiple", true}}, Paths{"/a", "/b"}, Json::array({"/a", "/b"})},
      {"several allowed, cancelled", {{"multiple", true}}, std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reply r = open_and_answer({{"options", c.options}}, c.picked);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value, c.expected);
  }
}

TEST_F(DialogServiceTest, OptionsReachTheDialog) {
  open_and_answer({{"options",
                    {{"title", "Pick"},
                     {"defaultPath", "/home/u/Pictures"},
                     {"directory", true},
                     {"multiple", false},
                     {"filters", {{{"name", "Images"}, {"extensions", {"png", "jpg"}}}}}}}},
                  std::nullopt);
  // An assertion, not an expectation, because the next line indexes the first entry.
  ASSERT_EQ(dialogs().opens.size(), 1u);
  const DialogOptions& o = dialogs().opens[0].options;
  EXPECT_EQ(o.title, "Pick");
  EXPECT_EQ(o.default_path, "/home/u/Pictures");
  EXPECT_TRUE(o.directory);
  EXPECT_FALSE(o.multiple);
  ASSERT_EQ(o.filters.size(), 1u);
  EXPECT_EQ(o.filters[0].name, "Images");
  EXPECT_EQ(o.filters[0].extensions, (std::vector<std::string>{"png", "jpg"}));
}

TEST_F(DialogServiceTest, ADefaultPathWithANulIsRefused) {
  for (const char* command : {"dialog.open", "dialog.save"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(h().error("main", command, {{"options", {{"defaultPath", std::string("/home/u\0/x", 10)}}}}),
              std::string("invalid args `options` for command `") + command +
                  "`: expected `defaultPath` to be a path without a NUL character, found string \"/home/u\\u0000/x\"");
  }
  // Both commands refused the path before any dialog was shown.
  EXPECT_TRUE(dialogs().opens.empty());
  EXPECT_TRUE(dialogs().saves.empty());
}

TEST_F(DialogServiceTest, SaveAnswersThePathOrNull) {
  auto slot = h().send("capture", "dialog.save", {{"options", {{"defaultPath", "shot.png"}}}});
  h().platform().run_pending();
  EXPECT_FALSE(slot->has_value());
  ASSERT_EQ(dialogs().saves.size(), 1u);
  EXPECT_EQ(dialogs().saves[0].options.default_path, "shot.png");
  dialogs().saves[0].done(std::string("/home/u/shot.png"));
  ASSERT_TRUE(h().platform().pump_until([&] { return slot->has_value(); }));
  EXPECT_EQ(Harness::parse(**slot).value, "/home/u/shot.png");

  // No arguments at all: the options may be left out for a save.
  auto cancelled = h().send("main", "dialog.save");
  dialogs().saves.back().done(std::nullopt);
  ASSERT_TRUE(h().platform().pump_until([&] { return cancelled->has_value(); }));
  // Compares the whole reply, so `value` has to be present as null and not merely missing. The id
  // is 2 because this is the second request sent through this harness.
  EXPECT_EQ(Harness::parse(**cancelled).raw, Json::parse(R"({"id":2,"ok":true,"value":null})"));
}

TEST_F(DialogServiceTest, MalformedOptionsFailWithoutADialog) {
  const std::string prefix = "invalid args `options` for command `dialog.open`: ";
  // The text after "found" names the value that broke the shape. A bare 1 in the list gives
  // "integer 1", a 3 among the extensions gives "integer 3", and a record without extensions is
  // itself the fault and gives "an object".
  const std::string shape = "expected `filters` to be an array of {name: string, extensions: [string]} records, found ";
  struct Case {
    Json options;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"x", prefix + "expected an object, found string \"x\""},
      {{{"filters", "png"}}, prefix + shape + "string \"png\""},
      {{{"filters", {1}}}, prefix + shape + "integer 1"},
      {{{"filters", {{{"name", "Images"}}}}}, prefix + shape + "an object"},
      {{{"filters", {{{"name", "Images"}, {"extensions", {"png", 3}}}}}}, prefix + shape + "integer 3"},
      {{{"title", 5}}, prefix + "expected `title` to be a string, found integer 5"},
      {{{"multiple", "yes"}}, prefix + "expected `multiple` to be a boolean, found string \"yes\""},
  };
  for (const auto& c : cases) {
    // The rows have no name, so the options themselves label a failure.
    SCOPED_TRACE(dump_json(c.options));
    EXPECT_EQ(h().error("main", "dialog.open", {{"options", c.options}}), c.expected);
  }
  EXPECT_TRUE(dialogs().opens.empty());
}

TEST_F(DialogServiceTest, NoDialogsAndNoGrant) {
  // Dialogs are still available at this point, so the refusal comes from the missing grant alone.
  EXPECT_EQ(h().error("drawing-1", "dialog.open"), "Command dialog.open not allowed by ACL");
  h().platform().has_dialogs = false;
  EXPECT_EQ(h().error("main", "dialog.open"), "dialog: not available");
  EXPECT_EQ(h().error("main", "dialog.save"), "dialog: not available");
}

TEST_F(DialogServiceTest, ADroppedDialogStillAnswers) {
  // Clearing the list destroys the stored callback. The request must then be answered with an
  // error, or the page would wait for ever.
  auto slot = h().send("main", "dialog.open");
  dialogs().opens.clear();  // the backend lost the callback without calling it
  ASSERT_TRUE(h().platform().pump_until([&] { return slot->has_value(); }));
  EXPECT_EQ(Harness::parse(**slot).error, "command dialog.open ended without an answer");
}

class OpenerServiceTest : public ServiceTest {};

TEST_F(OpenerServiceTest, OpensOnlyWebMailAndPhoneLinks) {
  // One table for both outcomes: a row with an empty error must reach the opener, and a row with a
  // text must fail with exactly that text.
  struct Case {
    std::string url;
    std::string error;  // empty: opened
  };
  // Schemes are matched without regard to case: "HTTPS" is accepted and "Data" is refused as
  // "data". A text that does not parse as a URL gets the "invalid url" error instead, for example
  // when the slashes or the host are missing, when it has a space, or when the scheme starts with
  // a digit.
  const std::vector<Case> cases = {
      {"https://example.org/a?b=c#d", ""},
      {"http://localhost:8080/", ""},
      {"HTTPS://EXAMPLE.ORG", ""},
      {"mailto:someone@example.org", ""},
      {"tel:+15551234567", ""},
      {"file:///etc/passwd", "refusing to open URL scheme: file"},
      {"javascript:alert(1)", "refusing to open URL scheme: javascript"},
      {"kelpa://localhost/index.html", "refusing to open URL scheme: kelpa"},
      {"Data:text/html,x", "refusing to open URL scheme: data"},
      {"example.org", "invalid url: example.org"},
      {"", "invalid url: "},
      {"https:example.org", "invalid url: https:example.org"},
      {"https://", "invalid url: https://"},
      {"https://a b", "invalid url: https://a b"},
      {"1http://x", "invalid url: 1http://x"},
  };
  std::vector<std::string> opened;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // call returns the reply whether it succeeded or not, which a table with both outcomes needs.
    Reply r = h().call("main", "opener.open_url", {{"url", c.url}});
    if (c.error.empty()) {
      EXPECT_TRUE(r.ok) << r.error;
      opened.push_back(c.url);
    } else {
      EXPECT_EQ(r.error, c.error);
    }
  }
  // One comparison covers three rules: the accepted links arrive in order, they arrive unchanged
  // (the upper-case one is not rewritten), and no refused link gets through.
  EXPECT_EQ(h().platform().opener_backend.urls, opened);
}

TEST_F(OpenerServiceTest, OpensAbsolutePaths) {
  // Opening has no result to give back, so success is answered with null.
  EXPECT_EQ(h().value("main", "opener.open_path", {{"path", "/home/u/Pictures"}}), nullptr);
  EXPECT_EQ(h().error("main", "opener.open_path", {{"path", "Pictures"}}),
            "refusing to open a path that is not absolute: Pictures");
  // Cut at the NUL, the text would name another folder.
  EXPECT_EQ(h().error("main", "opener.open_path", {{"path", std::string("/home/u\0/x", 10)}}),
            "refusing to open a path with a NUL character");
  // Of the three requests above, only the first reached the backend.
  EXPECT_EQ(h().platform().opener_backend.paths, std::vector<std::string>{"/home/u/Pictures"});
  h().platform().has_opener = false;
  EXPECT_EQ(h().error("main", "opener.open_url", {{"url", "https://x.org"}}), "opener: not available");
}

}  // namespace
}  // namespace kelpa::fwtest
