// The window-state service: what it restores before a window opens, when it reads a window, what
// it writes, and how a saved place that is off every monitor comes back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app_harness.h"
#include "framework/services/all.h"
#include "temp_home.h"

namespace kelpa::fwtest {
namespace {

// Checks how window frames are saved to a JSON file and restored from it, using a temporary home
// and a fake platform. The service reads the file while the application starts, so a test must
// write its state before calling start(). Saved values are then applied to a window's config
// before it opens. Later frames are picked up from events and saves, and are written by
// save_window_state or once the window is gone.
std::string read(const stdfs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  // For a file that cannot be opened nothing is inserted and the result is an empty string, not an
  // error.
  s << in.rdbuf();
  return s.str();
}

TEST(PlaceOnMonitors, KeepsReachableFramesAndPullsBackTheOthers) {
  const std::vector<Monitor> two = {
      Monitor{"A", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1, true},
      Monitor{"B", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 1, false},
  };
  struct Case {
    const char* what;
    Rect saved;
    Rect expected;
  };
  // A frame is left alone while enough of its title strip is reachable: at x 3100, 100 pixels
  // still show before the right edge at 3200. Otherwise it moves to the nearest monitor's work
  // area and keeps its size. For x 3300 that gives 3200 - 800 = 2400, and far below gives 1040 -
  // 600 = 440. A frame too large to fit goes to the top left corner.
  const Case cases[] = {
      {"inside the first", {100, 100, 800, 600}, {100, 100, 800, 600}},
      {"across both", {1500, 200, 800, 600}, {1500, 200, 800, 600}},
      {"mostly off to the right, title strip still 100 wide", {3100, 10, 800, 600}, {3100, 10, 800, 600}},
      {"title strip half under the top edge", {100, -20, 800, 600}, {100, -20, 800, 600}},
      {"title strip above the top", {100, -30, 800, 600}, {100, 0, 800, 600}},
      {"on a monitor that is gone", {3300, 100, 800, 600}, {2400, 100, 800, 600}},
      {"far below", {200, 5000, 800, 600}, {200, 440, 800, 600}},
      {"far left", {-4000, 300, 800, 600}, {0, 300, 800, 600}},
      {"larger than the nearest monitor", {5000, 0, 1500, 1100}, {1920, 0, 1500, 1100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(place_on_monitors(c.saved, two), c.expected);
  }
  // With no monitors there is nothing to measure against, so the frame comes back unchanged.
  EXPECT_EQ(place_on_monitors({-9000, -9000, 10, 10}, {}), (Rect{-9000, -9000, 10, 10}));
}

// The state file sits in the fixture's temporary home, so several harnesses started in one test
// share it, as successive runs of a program would.
class WindowStateTest : public ::testing::Test {
 protected:
  stdfs::path file() const { return home_.root() / "state" / "window-state.json"; }

  std::unique_ptr<AppHarness> start() {
    return std::make_unique<AppHarness>(test_manifest(), [this](AppBuilder& b) {
      // Only main is tracked, and the file path is given explicitly;
      // TheDefaultFileLivesInTheStateFolder covers the case where it is left empty.
      b.service(
          make_window_state_service({[](const std::string& l) { return l == "main"; }, true, true, true, file()}));
    });
  }
  void write_state(const std::string& text) {
    // An ofstream does not create missing folders, so without this the write would silently do
    // nothing.
    stdfs::create_directories(file().parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // start() reads it.
    std::ofstream(file()) << text;
  }

  testing::TempHome home_;
};

TEST_F(WindowStateTest, TheDefaultFileLivesInTheStateFolder) {
  AppHarness h(test_manifest(), [](AppBuilder& b) {
    b.service(make_window_state_service({[](const std::string& l) { return l == "main"; }, true, true, true, {}}));
  });
  h.open("main");
  save_window_state(h.app());
  EXPECT_TRUE(stdfs::exists(home_.root() / "state" / kIdentifier / "window-state.json"));
  EXPECT_FALSE(stdfs::exists(home_.root() / "data"));
}

TEST_F(WindowStateTest, RestoresMainOnlyBeforeItOpens) {
  write_state(R"({"main": {"x": 40, "y": 50, "width": 900, "height": 650, "maximized": true},
                  "note-1": {"x": 1, "y": 2, "width": 300, "height": 300, "maximized": false}})");
  auto h = start();
  h->open("main", [](WindowConfig& c) {
    c.width = 1100;
    c.height = 720;
    c.min_width = 480;
    c.min_height = 480;
  });
  h->open("note-1", [](WindowConfig& c) { c.width = 640; });
  const WindowConfig& main = h->platform().created.at(0);
  EXPECT_EQ(main.x, 40);
  EXPECT_EQ(main.y, 50);
  // The saved 900 by 650 replaces the 1100 by 720 the program asked for. note-1 has a saved entry
  // too, but it is not tracked, so its config below stays as given.
  EXPECT_EQ(main.width, 900);
  EXPECT_EQ(main.height, 650);
  EXPECT_TRUE(main.maximized);
  const WindowConfig& note = h->platform().created.at(1);
  EXPECT_FALSE(note.x.has_value());
  EXPECT_EQ(note.width, 640);
}

TEST_F(WindowStateTest, AnOffScreenPlaceAndATooSmallSizeAreMended) {
  write_state(R"({"main": {"x": 6000, "y": 100, "width": 200, "height": 100, "maximized": false}})");
  auto h = start();
  h->open("main", [](WindowConfig& c) {
    c.min_width = 480;
    c.min_height = 480;
  });
  const WindowConfig& main = h->platform().created.at(0);
  EXPECT_EQ(main.width, 480);
  EXPECT_EQ(main.height, 480);
  // The size is raised to the minimum before the place is mended. Using the saved width of 200
  // would give 1400 instead of 1120.
  EXPECT_EQ(main.x, 1600 - 480);  // onto the fake's one monitor
  EXPECT_EQ(main.y, 100);
}

TEST_F(WindowStateTest, SavesVisibleMainWindowsOnly) {
  auto h = start();
  FakeWindow& main = h->open("main", [](WindowConfig& c) {
    c.x = 10;
    c.y = 20;
    c.width = 1000;
    c.height = 700;
  });
  FakeWindow& note = h->open("note-1");
  // Moving the note gives it a frame that could be saved; comparing the whole file below shows
  // that it was not.
  note.set_position({5, 5});
  save_window_state(h->app());
  EXPECT_EQ(Json::parse(read(file())),
            Json::parse(R"({"main": {"x": 10, "y": 20, "width": 1000, "height": 700, "maximized": false}})"));

  // Hidden or minimized, the window is not read: the last state stays.
  main.set_position({300, 300});
  main.hide();
  save_window_state(h->app());
  // Shown again first, so that the second save tests the minimized state alone.
  main.show();
  main.minimize();
  save_window_state(h->app());
  EXPECT_EQ(Json::parse(read(file()))["main"]["x"], 10);
}

TEST_F(WindowStateTest, AMaximizedWindowKeepsItsNormalFrame) {
  auto h = start();
  FakeWindow& main = h->open("main", [](WindowConfig& c) {
    c.x = 10;
    c.y = 20;
    c.width = 1000;
    c.height = 700;
  });
  // This event lets the service note the normal frame. Without it, the frame would first be seen
  // when it already fills the screen.
  h->platform().fire("main", WindowEventKind::Resized);  // seen while normal
  main.maximize();
  // The test sets the maximized frame by hand, then fires another event. The service must take
  // only the maximized flag from it and keep 1000 by 700 at 10, 20.
  main.set_position({0, 0});
  main.set_size({1600, 1000});
  h->platform().fire("main", WindowEventKind::Resized);
  save_window_state(h->app());
  EXPECT_EQ(Json::parse(read(file()))["main"],
            Json::parse(R"({"x": 10, "y": 20, "width": 1000, "height": 700, "maximized": true})"));
}

TEST_F(WindowStateTest, AClosedWindowIsWrittenWhenItIsGone) {
  auto h = start();
  FakeWindow& main = h->open("main", [](WindowConfig& c) {
    c.x = 70;
    c.y = 80;
  });
  main.request_close();  // nobody keeps it: destroyed at once
  ASSERT_EQ(h->platform().window("main"), nullptr);
  EXPECT_EQ(Json::parse(read(file()))["main"]["x"], 70);

  // A hidden window asked to close keeps the earlier state.
  auto again = start();
  FakeWindow& hidden = again->open("main", [](WindowConfig& c) {
    c.x = 500;
    c.y = 80;
    c.visible = false;
  });
  EXPECT_EQ(again->platform().created.back().x, 70);  // restored
  // Moves the window away from the restored 70, so that a wrong read of the hidden window would
  // show up as 500 in the file.
  hidden.set_position({500, 80});
  hidden.request_close();
  EXPECT_EQ(Json::parse(read(file()))["main"]["x"], 70);
}

TEST_F(WindowStateTest, AnUnreadableFileIsReportedAndReplaced) {
  write_state("{not json");
  ::testing::internal::CaptureStderr();
  // Capturing covers just the start, which proves that the file is read and reported then, not
  // when a window opens.
  auto h = start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[window-state] ignoring " + file().string()), std::string::npos) << err;
  h->open("main", [](WindowConfig& c) { c.x = 3; });
  EXPECT_EQ(h->platform().created.at(0).x, 3);
  save_window_state(h->app());
  EXPECT_EQ(Json::parse(read(file()))["main"]["x"], 3);
  // The write must leave no temporary file beside the finished one.
  EXPECT_FALSE(stdfs::exists(file().string() + ".tmp"));
}

TEST_F(WindowStateTest, AWriteFailureIsAnError) {
  stdfs::create_directories(file());  // a folder where the file should be
  // Starting and opening must still work with a folder in the file's place; only the save fails,
  // and it does so with an exception.
  auto h = start();
  h->open("main");
  EXPECT_THROW(save_window_state(h->app()), CommandError);
}

TEST(WindowStateWithoutService, SavingSaysItIsNotRunning) {
  AppHarness h(test_manifest(), [](AppBuilder&) {});
  try {
    save_window_state(h.app());
    // Reached only if nothing was thrown; without it the test would pass when the call silently
    // succeeds.
    FAIL();
  } catch (const CommandError& e) {
    EXPECT_STREQ(e.what(), "the window-state service is not running");
  }
}

}  // namespace
}  // namespace kelpa::fwtest
