// Windows that pages may open: allowed labels, the capture overlay's one creator, and the pages
// a window may show.
#include <optional>

#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

// Sends webview.create_webview_window to the service as a named caller window, then checks the
// reply text or the configs that the fake platform recorded. Most tests go through create(); the
// ones that need extra options or malformed arguments call the command directly. An accepted
// window is appended to platform().created and a refused one must leave no entry there, so indexes
// and sizes depend on the order of calls within a test.
class WebviewServiceTest : public ServiceTest {
 protected:
  // The capture overlay shows its own page; every other window index.html.
  Reply create(const std::string& caller, const std::string& label, std::optional<std::string> url = std::nullopt) {
    // A given url wins even when it is empty, because the optional is tested for presence and not
    // for content. UrlRules relies on this to send "" as a page instead of getting the default.
    const std::string page = url ? *url : label == "capture" ? "capture.html" : "index.html";
    return h().call(caller, "webview.create_webview_window", {{"options", {{"label", label}, {"url", page}}}});
  }
};

// The part after the prefix may hold 128 characters: "note-" plus id128 passes, and one more "a"
// is refused. Matching is case-sensitive, and capture takes no suffix.
TEST_F(WebviewServiceTest, LabelRules) {
  const std::string id128(128, 'a');
  struct Case {
    std::string label;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"note-1", true},
      {"note-A_b-9", true},
      {"drawing-7f3e", true},
      {"note-" + id128, true},
      {"capture", true},
      {"main", false},
      {"note-", false},
      {"note", false},
      {"notes-1", false},
      {"note-" + id128 + "a", false},
      {"note-a.b", false},
      {"note-a/b", false},
      {"note-é", false},
      {"drawing-", false},
      {"Capture", false},
      {"capture-2", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Reply r = create("main", c.label);
    if (c.allowed) {
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      // The refused label is echoed unchanged, so the expected text can be built from the row
      // itself.
      EXPECT_EQ(r.error, "invalid window label: " + c.label);
    }
  }
  // Five rows are allowed and their labels all differ, so five windows must exist. A refusal that
  // still created its window would raise this count.
  EXPECT_EQ(h().platform().created.size(), 5u);
}

// Two separate checks are at work. Note and drawing windows may use the command, so the service
// itself refuses them the overlay by name; the capture window is stopped earlier by the ACL and
// never gets that far.
TEST_F(WebviewServiceTest, OnlyTheMainWindowCreatesTheCaptureOverlay) {
  EXPECT_EQ(create("note-1", "capture").error, "window note-1 may not create window capture");
  EXPECT_EQ(create("drawing-1", "capture").error, "window drawing-1 may not create window capture");
  EXPECT_EQ(create("capture", "note-1").error, "Command webview.create_webview_window not allowed by ACL");
  // Checked before the two successful calls below, while an empty list still proves that none of
  // the three refusals created a window.
  EXPECT_TRUE(h().platform().created.empty());
  EXPECT_TRUE(create("main", "capture", "capture.html").ok);
  EXPECT_TRUE(create("note-1", "note-2").ok);
}

// The page must be one of the two known names, optionally followed by a query. The query is
// checked too: an encoded slash such as %2F passes, while a raw "//", ".." or a space is refused.
TEST_F(WebviewServiceTest, UrlRules) {
  struct Case {
    std::string url;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"index.html", true},
      {"capture.html", true},
      {"index.html?", true},
      {"index.html?window=note&id=n-1", true},
      {"index.html?path=%2Fa", true},
      {"", false},
      {"/index.html", false},
      {"./index.html", false},
      {"other.html", false},
      {"index.htm", false},
      {"index.html#x", false},
      {"index.html/x", false},
      {"https://example.org/index.html", false},
      {"kelpa://localhost/index.html", false},
      {"//example.org/index.html", false},
      {"index.html?next=//evil", false},
      {"index.html?x=..", false},
      {"../index.html", false},
      {"index.html?a b", false},
      {"javascript:alert(1)", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A fresh valid label for each row, note-1 to note-20, keeps the label rule and the duplicate
    // check from causing a refusal, so the result depends on the url alone.
    Reply r = create("main", "note-" + std::to_string(++n), c.url);
    if (c.allowed) {
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      EXPECT_EQ(r.error, "refusing to open a window on " + c.url);
    }
  }
}

TEST_F(WebviewServiceTest, BuildsTheWindowConfig) {
  ASSERT_TRUE(create("main", "note-1").ok);
  // Everything is read through this reference before the next create call, which adds to the same
  // list and may move its elements. Keep that order when adding checks.
  const WindowConfig& plain = h().platform().created.at(0);
  EXPECT_EQ(plain.label, "note-1");
  EXPECT_EQ(plain.url, "index.html");
  EXPECT_EQ(plain.width, 800);
  EXPECT_EQ(plain.height, 600);
  EXPECT_TRUE(plain.decorations);
  EXPECT_FALSE(plain.transparent);
  EXPECT_TRUE(plain.visible);
  EXPECT_FALSE(plain.min_width.has_value());

  // The values differ from the defaults checked above, so a key that was ignored would show up.
  // The camelCase keys fill the snake_case fields, and a fractional height such as 700.5 must not
  // be rounded.
  Reply r = h().call("main", "webview.create_webview_window",
                     {{"options",
                       {{"label", "drawing-2"},
                        {"url", "index.html?drawing=2"},
                        {"title", "Drawing"},
                        {"width", 1024},
                        {"height", 700.5},
                        {"minWidth", 480},
                        {"minHeight", 320},
                        {"decorations", false},
                        {"transparent", true},
                        {"visible", false},
                        {"resizable", false},
                        {"focus", false},
                        {"alwaysOnTop", true}}}});
  ASSERT_TRUE(r.ok) << r.error;
  const WindowConfig& c = h().platform().created.at(1);
  EXPECT_EQ(c.title, "Drawing");
  EXPECT_EQ(c.width, 1024);
  EXPECT_EQ(c.height, 700.5);
  EXPECT_EQ(c.min_width, 480);
  EXPECT_EQ(c.min_height, 320);
  EXPECT_FALSE(c.decorations);
  EXPECT_TRUE(c.transparent);
  EXPECT_FALSE(c.visible);
  EXPECT_FALSE(c.resizable);
  EXPECT_FALSE(c.focus);
  EXPECT_TRUE(c.always_on_top);
}

TEST_F(WebviewServiceTest, ExistingLabelAndMalformedOptions) {
  ASSERT_TRUE(create("main", "note-1").ok);
  EXPECT_EQ(create("main", "note-1").error, "a window with label `note-1` already exists");

  const std::string prefix = "invalid args `options` for command `webview.create_webview_window`: ";
  struct Case {
    Json args;
    std::string expected;
  };
  // Each row breaks one thing, and the message names the key or field with the value found.
  // Several rows use the free label note-2, so the duplicate check cannot be what refuses them.
  const std::vector<Case> cases = {
      {Json::object(), prefix + "command webview.create_webview_window missing required key options"},
      {{{"options", nullptr}}, prefix + "expected a value, found null"},
      {{{"options", {{"url", "index.html"}}}}, prefix + "missing required field `label`"},
      {{{"options", {{"label", "note-2"}}}}, prefix + "missing required field `url`"},
      {{{"options", {{"label", 2}, {"url", "index.html"}}}},
       prefix + "expected `label` to be a string, found integer 2"},
      {{{"options", {{"label", "note-2"}, {"url", "index.html"}, {"width", "wide"}}}},
       prefix + "expected `width` to be a number, found string \"wide\""},
      {{{"options", {{"label", "note-2"}, {"url", "index.html"}, {"height", -1}}}},
       prefix + "expected `height` to be a positive number, found integer -1"},
      {{{"options", {{"label", "note-2"}, {"url", "index.html"}, {"visible", 1}}}},
       prefix + "expected `visible` to be a boolean, found integer 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(dump_json(c.args));
    EXPECT_EQ(h().error("main", "webview.create_webview_window", c.args), c.expected);
  }
  // Only the first note-1 may exist: neither the duplicate nor a malformed call may leave a window
  // behind.
  EXPECT_EQ(h().platform().created.size(), 1u);
}

}  // namespace
}  // namespace kelpa::fwtest
