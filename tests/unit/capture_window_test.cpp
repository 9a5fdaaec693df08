// The capture overlay's window as the host builds it from the main page's request: on the monitor
// the last capture took, covering it, above everything, black and taking the focus; on the capture
// page only.
#include <gtest/gtest.h>

#include "capture/capture_window.h"
#include "capture_harness.h"
#include "framework/services/webview_service.h"

namespace kelpa {
namespace {

using captest::FakeMonitorSpec;
using fw::Json;
using fw::Monitor;

// Opens windows through the page's own command and checks the configuration the fake platform
// recorded. A capture leaves the monitor it took in the app's CapturedMonitor state, and opening
// the overlay later turns that into a position and size. The capture layer and the desktop keep
// separate monitor lists, which each placement case sets itself, so matching between them is part
// of what is tested. The remaining tests cover the forced look, who may open the overlay and on
// which page, and how a background colour is read.
Monitor screen(const char* name, fw::Rect geometry, bool primary, double scale = 1) {
  return Monitor{name, geometry, geometry, scale, primary};
}

// The rest of the spec keeps its defaults, since the cases tell captured monitors apart by
// position and primary flag.
FakeMonitorSpec captured(std::int32_t x, std::int32_t y, bool primary) {
  FakeMonitorSpec s;
  s.x = x;
  s.y = y;
  s.primary = primary;
  return s;
}

class CaptureWindow : public captest::CommandTest {
 protected:
  void configure(fw::AppBuilder& builder) override { builder.service(fw::make_webview_service()); }
  // The base SetUp comes first because it creates app_, which is dereferenced here.
  void SetUp() override {
    CommandTest::SetUp();
    install_capture_window(*app_);
  }

  // `window` is the label of the page that asks, not of the new window, which is always "capture".
  // The size, decorations, transparency and focus asked for are all things the host is expected to
  // override.
  Json open_overlay(const std::string& url = "capture.html?src=%2Ftmp%2Fframe.png",
                    const std::string& window = "main") {
    // What a page may ask for; the host decides the window's place and look itself.
    return call("webview.create_webview_window",
                Json{{"options",
                      {{"label", "capture"},
                       {"url", url},
                       {"title", "Kelpa — Захват экрана"},
                       {"width", 300},
                       {"height", 200},
                       {"decorations", true},
                       {"transparent", true},
                       {"visible", false},
                       {"focus", false}}}},
                window);
  }
  // Refers into the platform's record of created windows, so call it again after another window is
  // opened.
  const fw::WindowConfig& overlay() const { return platform_->created.back(); }
};

TEST_F(CaptureWindow, CoversTheMonitorTheLastCaptureTook) {
  const std::vector<Monitor> desk = {
      screen("left", {0, 0, 1600, 1000}, true),
      screen("right", {1600, 0, 1280, 1024}, false),
  };
  // The desktop list is in logical pixels and the capture layer in device pixels. At scale 2 the
  // second monitor's x of 800 matches a captured x of 1600, while in `desk`, at scale 1, 1600
  // matches 1600.
  const std::vector<Monitor> scaled = {
      screen("left", {0, 0, 800, 500}, false, 2),
      screen("hidpi", {800, 0, 1280, 720}, true, 2),
  };
  // A null monitor_id captures the capture layer's primary, which may differ from the desktop's:
  // in the fourth case the desktop calls "left" primary, yet the overlay goes to the captured
  // "right". The x of 5000 matches no desktop monitor and falls back to the desktop's primary.
  struct Case {
    const char* what;
    std::vector<Monitor> monitors;
    std::vector<FakeMonitorSpec> capture_layer;
    Json monitor_id;
    bool capture_first;
    fw::Rect expected;
  } cases[] = {
      {"no capture yet: the primary", desk, {}, nullptr, false, {0, 0, 1600, 1000}},
      {"the primary captured",
       desk,
       {captured(0, 0, true), captured(1600, 0, false)},
       nullptr,
       true,
       {0, 0, 1600, 1000}},
      {"the second captured by id",
       desk,
       {captured(0, 0, true), captured(1600, 0, false)},
       1,
       true,
       {1600, 0, 1280, 1024}},
      {"the second is the primary of the capture facility",
       desk,
       {captured(0, 0, false), captured(1600, 0, true)},
       nullptr,
       true,
       {1600, 0, 1280, 1024}},
      {"device pixels on a scaled monitor",
       scaled,
       {captured(0, 0, false), captured(1600, 0, true)},
       nullptr,
       true,
       {800, 0, 1280, 720}},
      {"a monitor the desktop does not list: the primary",
       desk,
       {captured(5000, 0, true)},
       nullptr,
       true,
       {0, 0, 1600, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform_->monitor_list = c.monitors;
    // All cases share one app, so a monitor recorded by an earlier case would otherwise place this
    // one's overlay.
    app_->states().try_get<CapturedMonitor>()->record(std::nullopt);
    if (c.capture_first) {
      layer_->specs = c.capture_layer;
      Json r = call("capture_monitor", Json{{"monitorId", c.monitor_id}, {"outputDir", (home() / "tmp").string()}});
      ASSERT_EQ(r["ok"], true) << r;
      // The monitor's place stays out of the answer.
      EXPECT_EQ(r["value"].size(), 3u);
    }
    ASSERT_EQ(open_overlay()["ok"], true);
    const fw::WindowConfig& w = overlay();
    // x and y are optional and dereferenced here, so the host has to have set a position.
    EXPECT_EQ((fw::Rect{static_cast<int>(*w.x), static_cast<int>(*w.y), static_cast<int>(w.width),
                        static_cast<int>(w.height)}),
              c.expected);
    // The label must be free again, or the next case's overlay would be refused as a duplicate.
    platform_->remove_window("capture");
  }
}

TEST_F(CaptureWindow, IsFullScreenAboveBlackAndFocusedWhateverThePageAsked) {
  ASSERT_EQ(open_overlay()["ok"], true);
  const fw::WindowConfig& w = overlay();
  EXPECT_EQ(w.title, "Kelpa — Захват экрана");
  EXPECT_EQ(w.url, "capture.html?src=%2Ftmp%2Fframe.png");
  EXPECT_TRUE(w.fullscreen);
  EXPECT_TRUE(w.always_on_top);
  EXPECT_FALSE(w.decorations);
  EXPECT_FALSE(w.transparent);
  EXPECT_FALSE(w.visible);  // the page shows it once the frame is drawn
  EXPECT_TRUE(w.focus);
  EXPECT_EQ(w.background, (fw::Rgba{0, 0, 0, 255}));

  // Other windows keep what they asked for.
  ASSERT_EQ(call("webview.create_webview_window",
                 Json{{"options",
                       {{"label", "note-1"}, {"url", "index.html?note=1"}, {"width", 300}, {"height", 200}}}})["ok"],
            true);
  // The same command under another label: the requested width of 300 stays and no background is
  // added, so the override depends on the label.
  const fw::WindowConfig& note = overlay();
  EXPECT_EQ(note.width, 300);
  EXPECT_FALSE(note.fullscreen);
  EXPECT_FALSE(note.background.has_value());
}

// The second URL has capture.html only in its query, which is not enough. The remote one is
// refused with a different message even though its path ends in capture.html. The last has the
// right page but the wrong caller.
TEST_F(CaptureWindow, ShowsOnlyTheCapturePageAndOnlyForTheMainWindow) {
  struct Case {
    std::string url;
    std::string window;
    std::string error;
  } cases[] = {
      {"index.html", "main", "window capture may not show index.html"},
      {"index.html?src=capture.html", "main", "window capture may not show index.html?src=capture.html"},
      {"https://example.org/capture.html", "main", "refusing to open a window on https://example.org/capture.html"},
      {"capture.html", "note-1", "window note-1 may not create window capture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " from " + c.window);
    EXPECT_EQ(open_overlay(c.url, c.window), (Json{{"ok", false}, {"error", c.error}}));
  }
  // None of the refusals created a window or took the label, so the next open succeeds and only
  // the one after it clashes.
  EXPECT_TRUE(platform_->created.empty());
  EXPECT_EQ(open_overlay("capture.html")["ok"], true);
  EXPECT_EQ(open_overlay("capture.html"),
            (Json{{"ok", false}, {"error", "a window with label `capture` already exists"}}));
}

// Three numbers get an alpha of 255, and four are taken as given. A wrong count, a number outside
// 0 to 255, a fraction or a string is refused.
TEST_F(CaptureWindow, BackgroundColourOptionIsReadStrictly) {
  const std::string prefix = "invalid args `options` for command `webview.create_webview_window`: ";
  const std::string expected = "an array of 3 or 4 whole numbers from 0 to 255";
  struct Case {
    Json colour;
    std::optional<fw::Rgba> read;  // nothing: refused
  } cases[] = {
      {Json::array({1, 2, 3}), fw::Rgba{1, 2, 3, 255}},
      {Json::array({1, 2, 3, 4}), fw::Rgba{1, 2, 3, 4}},
      {nullptr, std::nullopt},
      {Json::array({1, 2}), std::nullopt},
      {Json::array({1, 2, 3, 4, 5}), std::nullopt},
      {Json::array({256, 0, 0}), std::nullopt},
      {Json::array({-1, 0, 0}), std::nullopt},
      {Json::array({1.5, 0, 0}), std::nullopt},
      {"black", std::nullopt},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour.dump());
    // Windows from earlier cases stay open and labels may not repeat, so each case gets its own.
    const std::string label = "note-" + std::to_string(++n);
    Json r = call("webview.create_webview_window",
                  Json{{"options", {{"label", label}, {"url", "index.html"}, {"backgroundColor", c.colour}}}});
    if (c.read) {
      ASSERT_EQ(r["ok"], true) << r;
      EXPECT_EQ(platform_->created.back().background, c.read);
    } else if (c.colour.is_null()) {
      // Null counts as an option left out: the window opens without a background, although `read`
      // is empty here just as for the refused values.
      ASSERT_EQ(r["ok"], true) << r;
      EXPECT_FALSE(platform_->created.back().background.has_value());
    } else {
      EXPECT_EQ(r["error"].get<std::string>().rfind(prefix + "expected `backgroundColor` to be " + expected, 0), 0u)
          << r;
    }
  }
}

}  // namespace
}  // namespace kelpa
