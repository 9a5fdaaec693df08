// The monitor commands through the host's dispatcher, on a fake capture facility: which monitor a
// capture takes, the frame file it writes, the portal path and its fallback, the permission
// question, and the texts of every failure.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "capture/capture_text.h"
#include "capture/monitor_capture.h"
#include "capture/png_codec.h"
#include "capture/read_file.h"
#include "capture_harness.h"

namespace kelpa {
namespace {

namespace fs = std::filesystem;
using captest::FakeMonitorSpec;
using captest::FakePortal;
using fw::Json;

// SetUp builds a new layer, facility and application for each test, so call counts and settings
// don't carry over from one test to the next. Within a test they do, which is why the loops below
// reassign them.
class MonitorCommands : public captest::CommandTest {
 protected:
  // A null monitor_id is sent as an explicit JSON null, which the command treats like a missing
  // id. The log is not captured here, so tests that check it use call_logged.
  Json capture(const Json& monitor_id, const fs::path& folder) {
    return call("capture_monitor", Json{{"monitorId", monitor_id}, {"outputDir", folder.string()}});
  }
  fs::path shots() const { return home() / "shots"; }
};

// The shade goes into both the pixels and the name, so a frame or a record can be traced to its
// monitor: shade 2 gives the name "M2".
FakeMonitorSpec monitor(std::uint8_t shade, bool primary = false) {
  FakeMonitorSpec s;
  s.shade = shade;
  s.primary = primary;
  s.name = "M" + std::to_string(shade);
  return s;
}

// The red channel of the frame a capture wrote: which fake monitor it came from.
int shade_of(const Json& reply) {
  // A failed command has no path to read. The -1 returned lies outside 0 to 255, so the caller's
  // comparison fails as well.
  if (reply["ok"] != true) {
    ADD_FAILURE() << reply;
    return -1;
  }
  const RgbaImage image = decode_png_rgba(read_file(reply["value"]["path"].get<std::string>()));
  return image.pixels.empty() ? -1 : image.pixels[0];
}

TEST_F(MonitorCommands, TheMonitorIsChosenByIdOrPrimaryFlag) {
  FakeMonitorSpec failing_query = monitor(1, true);
  // The primary flag stays true, so this monitor would be chosen if the failed query were ignored.
  failing_query.primary_query_fails = true;
  struct Case {
    const char* what;
    // An id is a position in this list, counted from 0: with three monitors, id 2 takes the one
    // with shade 3. Without an id the first primary monitor wins, and the first in the list if
    // there is none.
    std::vector<FakeMonitorSpec> monitors;
    Json monitor_id;
    int shade;
  } cases[] = {
      {"the second is primary", {monitor(1), monitor(2, true)}, nullptr, 2},
      {"none is primary", {monitor(1), monitor(2)}, nullptr, 1},
      {"a failing primary query counts as not primary",
       {failing_query, monitor(2, true), monitor(3, true)},
       nullptr,
       2},
      {"all primary queries fail", {failing_query, failing_query}, nullptr, 1},
      {"an id takes that monitor whatever its flag", {monitor(1), monitor(2, true)}, 0, 1},
      {"the last id", {monitor(1), monitor(2, true), monitor(3)}, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layer_->specs = c.monitors;
    EXPECT_EQ(shade_of(capture(c.monitor_id, shots())), c.shade);
  }
}

TEST_F(MonitorCommands, FailuresAnswerOneLineAndLogTheirTag) {
  FakeMonitorSpec broken = monitor(1, true);
  broken.capture_fails = "the server hung up";
  struct Case {
    std::vector<FakeMonitorSpec> monitors;
    std::optional<std::string> list_fails;
    // Ids start at 0, so id 2 is the first one out of range for two monitors. With an empty list
    // even id 0 gets the "no monitors found" text, not the one naming the id.
    Json monitor_id;
    std::string error;
    std::string log;
  } cases[] = {
      {{monitor(1), monitor(2)},
       std::nullopt,
       2,
       "Monitor 2 not found (have 2)",
       "[capture_monitor] monitor 2 not found (have 2)\n"},
      {{}, std::nullopt, nullptr, "no monitors found", "[capture_monitor] no monitors found\n"},
      {{}, std::nullopt, 0, "no monitors found", "[capture_monitor] no monitors found\n"},
      {{},
       "cannot open the X display :9",
       0,
       "cannot open the X display :9",
       "[capture_monitor] listing the monitors failed: cannot open the X display :9\n"},
      {{broken},
       std::nullopt,
       0,
       "capture: the server hung up",
       "[capture_monitor] capturing the monitor's image failed: the server hung up\n"},
  };
  for (const auto& c : cases) {
    layer_->specs = c.monitors;
    // Assigned in every round, also when empty, so that the listing error of one case doesn't
    // reach the next.
    layer_->list_fails = c.list_fails;
    auto [reply, log] =
        call_logged("capture_monitor", Json{{"monitorId", c.monitor_id}, {"outputDir", shots().string()}});
    EXPECT_EQ(reply, err(c.error));
    // A capture without an id first says why the portal path was not taken.
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
  }
  EXPECT_FALSE(fs::exists(shots())) << "no failure before the folder step creates it";
}

TEST_F(MonitorCommands, TheFrameIsAPngNamedAfterTheLocalTime) {
  layer_->specs = {monitor(9, true)};
  // Neither shots nor deeper exists yet, so the command has to create both levels.
  const Json reply = capture(nullptr, shots() / "deeper");
  ASSERT_EQ(reply["ok"], true) << reply;
  const std::string path = reply["value"]["path"];
  EXPECT_EQ(fs::path(path).parent_path(), shots() / "deeper");
  EXPECT_TRUE(
      std::regex_match(fs::path(path).filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")));
  EXPECT_EQ(reply["value"], (Json{{"path", path}, {"width", 4}, {"height", 3}}));
  const RgbaImage image = decode_png_rgba(read_file(path));
  EXPECT_EQ(image.pixels, captest::fake_pixels(layer_->specs[0]).pixels);
}

TEST_F(MonitorCommands, TheFolderIsTheGivenOneOrTheDefaultScreenshotsFolder) {
  layer_->specs = {monitor(1, true)};
  // A failed call gives an empty path, which equals none of the expected folders, so the
  // comparison below reports it.
  auto folder_of = [&](const Json& args) {
    Json reply = call("capture_monitor", args);
    return reply["ok"] == true ? fs::path(reply["value"]["path"].get<std::string>()).parent_path() : fs::path();
  };
  EXPECT_EQ(folder_of(Json{{"monitorId", nullptr}, {"outputDir", nullptr}}), home() / "Pictures" / "Screenshots");
  EXPECT_EQ(folder_of(Json::object()), home() / "Pictures" / "Screenshots");
  EXPECT_EQ(folder_of(Json{{"outputDir", "~/tilde/x"}}), home() / "tilde" / "x");

  // A regular file stands where a parent folder is needed, so creating the folder must fail.
  std::ofstream(home() / "a-file") << "in the way";
  const Json reply = capture(nullptr, home() / "a-file" / "sub");
  ASSERT_EQ(reply["ok"], false);
  // rfind with position 0 matches only at the start, which makes this a prefix check; the text
  // after "mkdir: " is left open.
  EXPECT_EQ(reply["error"].get<std::string>().rfind("mkdir: ", 0), 0u) << reply;
}

TEST_F(MonitorCommands, RefusesARelativeFolderOrANulBeforeCapturing) {
  layer_->specs = {monitor(1, true)};
  // The length 6 counts the NUL and the five characters after it. Without it the literal would be
  // read as a C string and end at once, leaving no NUL to refuse.
  const std::string cut = (home() / "cut").string() + std::string("\0/rest", 6);
  struct Case {
    std::string folder;
    std::string error;
  } cases[] = {
      {"kelpa-relative-frames", "capture_monitor needs an absolute output folder: kelpa-relative-frames"},
      {"./kelpa-relative-frames", "capture_monitor needs an absolute output folder: ./kelpa-relative-frames"},
      {"~user/frames", "capture_monitor needs an absolute output folder: ~user/frames"},
      {cut, "capture_monitor refuses a path with a NUL character: " + quote_literal(cut)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // The id 0 keeps the portal notice out of the log, so the whole log can be compared with the
    // one error line.
    auto [reply, log] = call_logged("capture_monitor", Json{{"monitorId", 0}, {"outputDir", c.folder}});
    EXPECT_EQ(reply, err(c.error));
    EXPECT_EQ(log, "[capture_monitor] " + c.error + "\n");
  }
  EXPECT_EQ(layer_->listings, 0) << "nothing is captured";
  EXPECT_FALSE(fs::exists("kelpa-relative-frames"));
  EXPECT_FALSE(fs::exists("~user"));
  // This is the name a C file call would see, since it stops reading at the NUL.
  EXPECT_FALSE(fs::exists(home() / "cut"));
}

TEST_F(MonitorCommands, ASecondCaptureInTheSameSecondReplacesTheFrameWhole) {
  // File names are exact to the second, so two captures share one only if both fall in the same
  // second. Up to five attempts make that likely enough to test.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Emptied for each attempt, or frames of an earlier one would add to the file count below.
    fs::remove_all(shots());
    layer_->specs = {monitor(1, true)};
    const Json first = capture(nullptr, shots());
    layer_->specs = {monitor(2, true)};
    const Json second = capture(nullptr, shots());
    if (first["value"]["path"] != second["value"]["path"]) continue;  // crossed a second boundary
    EXPECT_EQ(shade_of(second), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(shots()), fs::directory_iterator()), 1)
        << "no temporary file is left beside the frame";
    return;
  }
  ADD_FAILURE() << "never two captures within one second";
}

TEST_F(MonitorCommands, ThePortalIsTriedFirstOnlyWithoutAnId) {
  auto portal = std::make_shared<FakePortal>();
  facility_->portal = portal;
  // The portal's picture has shade 7 and the monitor shade 1, so the frame shows which path made
  // it.
  portal->picture = captest::fake_pixels(monitor(7));
  layer_->specs = {monitor(1, true)};

  EXPECT_EQ(shade_of(capture(nullptr, shots())), 7);
  EXPECT_EQ(layer_->listings, 0);

  EXPECT_EQ(shade_of(capture(0, shots())), 1);
  // Still the one screenshot from the first call.
  EXPECT_EQ(portal->screenshots, 1) << "an id goes to the monitor directly";

  portal->outcome = FakePortal::Outcome::Unavailable;
  auto [reply, log] = call_logged("capture_monitor", Json{{"outputDir", shots().string()}});
  EXPECT_EQ(shade_of(reply), 1);
  EXPECT_EQ(log, "[capture_monitor] portal path unavailable, falling back to X11: no portal here\n");

  // An answer of the portal is final: no fallback, and the page's prefixes reach it unchanged.
  portal->outcome = FakePortal::Outcome::Refused;
  // Earlier captures in this test have already listed the monitors, so the check is that the count
  // stays the same, not that it is zero.
  const int listings = layer_->listings;
  EXPECT_EQ(call("capture_monitor", Json{{"outputDir", shots().string()}}),
            err("portal_permission_denied: the screenshot was cancelled"));
  portal->outcome = FakePortal::Outcome::Broken;
  EXPECT_EQ(call("capture_monitor", Json{{"outputDir", shots().string()}}),
            err("capture: the portal did not answer in time"));
  EXPECT_EQ(layer_->listings, listings);
}

TEST_F(MonitorCommands, WithoutAPortalTheLogSaysWhy) {
  layer_->specs = {monitor(1, true)};
  auto [reply, log] = call_logged("capture_monitor", Json{{"outputDir", shots().string()}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(log,
            "[capture_monitor] portal path unavailable, falling back to X11: portal capture is used only in Wayland "
            "sessions and Flatpak sandboxes\n");
  // With an id the portal isn't considered, so there is no fallback to explain and the log stays
  // empty.
  std::tie(reply, log) = call_logged("capture_monitor", Json{{"monitorId", 0}, {"outputDir", shots().string()}});
  EXPECT_EQ(log, "");
}

TEST_F(MonitorCommands, PermissionAnswers) {
  // No portal is set at this point, and the answer is "granted".
  EXPECT_EQ(call("request_screenshot_permission"), (Json{{"ok", true}, {"value", "granted"}}));
  auto portal = std::make_shared<FakePortal>();
  facility_->portal = portal;
  // Declined and NoDialog are ordinary answers with ok true; only a request that fails, as below,
  // becomes an error.
  for (auto [answer, text] :
       {std::pair{PortalPermission::Granted, "granted"}, std::pair{PortalPermission::Declined, "declined"},
        std::pair{PortalPermission::NoDialog, "noDialog"}}) {
    portal->permission = answer;
    EXPECT_EQ(call("request_screenshot_permission"), (Json{{"ok", true}, {"value", text}}));
  }
  portal->permission_fails = true;
  EXPECT_EQ(call("request_screenshot_permission"), err("screenshot permission: no portal here"));
}

TEST_F(MonitorCommands, EnumerateListsRecordsInOrder) {
  FakeMonitorSpec second = monitor(2, true);
  second.width = 1920;
  second.height = 1080;
  second.x = -1920;
  second.y = 40;
  // The query fails although the primary flag is set, so the record must say isPrimary false and
  // the listing must still succeed.
  second.primary_query_fails = true;
  layer_->specs = {monitor(1), second};
  const Json reply = call("enumerate_monitors");
  ASSERT_EQ(reply["ok"], true) << reply;
  // Comparing the dumped text pins the order of the keys as well as their values.
  EXPECT_EQ(fw::dump_json(reply["value"]),
            R"([{"id":0,"name":"M1","width":4,"height":3,"isPrimary":false,"x":0,"y":0},)"
            R"({"id":1,"name":"M2","width":1920,"height":1080,"isPrimary":false,"x":-1920,"y":40}])");

  layer_->specs = {};
  EXPECT_EQ(call("enumerate_monitors"), (Json{{"ok", true}, {"value", Json::array()}}));
  // One unreadable name fails the whole answer, even though the first monitor could be listed.
  second.name_fails = "no name for you";
  layer_->specs = {monitor(1), second};
  EXPECT_EQ(call("enumerate_monitors"), err("no name for you"));
  // The unreadable name is still in place, so this also shows that a listing error is reported
  // ahead of it.
  layer_->list_fails = "cannot open the X display";
  EXPECT_EQ(call("enumerate_monitors"), err("cannot open the X display"));
}

TEST_F(MonitorCommands, ArgumentsAreReadBeforeAnythingIsCaptured) {
  layer_->specs = {monitor(1, true)};
  // Each case has a single bad argument and leaves the other out, which is allowed, so the refusal
  // can only come from that one: a negative, a fraction, a string, and a number as the folder.
  for (const Json& args :
       {Json{{"monitorId", -1}}, Json{{"monitorId", 1.5}}, Json{{"monitorId", "0"}}, Json{{"outputDir", 5}}}) {
    const Json reply = call("capture_monitor", args);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["error"].get<std::string>().rfind("invalid args `", 0), 0u) << reply;
  }
  EXPECT_EQ(layer_->listings, 0);
}

}  // namespace
}  // namespace kelpa
