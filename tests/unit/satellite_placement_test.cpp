/*
 * Checks which windows count as satellites and where a new one is put on the screen. A position
 * starts from the monitor that holds most of the main window, or the primary one when the main
 * window is hidden or off every monitor. With no satellite open the new window is centred on that
 * monitor's work area; otherwise it steps 32 px from the last one opened and wraps at the edges.
 * The expected points are worked out by hand from the rectangles in each case.
 */
#include "windows/satellite_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace kelpa {
namespace {

// The first and fourth members are the same for every monitor here; the cases differ only in the
// two rectangles and the primary mark.
fw::Monitor monitor(fw::Rect geometry, fw::Rect work_area, bool primary = false) {
  return fw::Monitor{std::nullopt, geometry, work_area, 1, primary};
}

TEST(SatellitePlacement, OnlyNoteAndDrawingWindows) {
  EXPECT_TRUE(is_satellite_label("note-7f3c"));
  EXPECT_TRUE(is_satellite_label("drawing-7f3c"));
  EXPECT_FALSE(is_satellite_label("main"));
  EXPECT_FALSE(is_satellite_label("capture"));
  // The hyphen belongs to the prefix, so a label that merely starts with "note" is not enough.
  EXPECT_FALSE(is_satellite_label("notes-x"));
}

TEST(SatellitePlacement, CentredOnTheWorkAreaOfTheMainWindowsMonitor) {
  // Two monitors side by side; the left one is primary and has a 30 px panel at its top.
  const std::vector<fw::Monitor> two = {monitor({0, 0, 1600, 1000}, {0, 30, 1600, 970}, true),
                                        monitor({1600, 0, 1920, 1080}, {1600, 0, 1920, 1080})};
  struct Case {
    const char* what;
    std::vector<fw::Monitor> monitors;
    std::optional<fw::Rect> main;
    fw::Size size;
    // Empty when no position can be given, which happens with no monitors.
    std::optional<fw::Point> at;
  };
  // On the primary, x is (1600 - 640) / 2 = 480 and y is 30 + (970 - 560) / 2 = 235, so the panel
  // shifts the centre down. A main window from x 1200 to 2300 has 400 px on the left monitor and
  // 700 on the right, so the right one is used.
  const std::vector<Case> cases = {
      {"main window on the primary monitor", two, fw::Rect{100, 100, 1100, 720}, {640, 560}, fw::Point{480, 235}},
      {"main window on the second monitor", two, fw::Rect{1800, 100, 1100, 720}, {640, 560}, fw::Point{2240, 260}},
      {"main window mostly on the second monitor", two, fw::Rect{1200, 0, 1100, 720}, {640, 560}, fw::Point{2240, 260}},
      {"main window hidden: the primary monitor", two, std::nullopt, {640, 560}, fw::Point{480, 235}},
      {"main window off every monitor: the primary",
       two,
       fw::Rect{-5000, 0, 100, 100},
       {640, 560},
       fw::Point{480, 235}},
      {"larger than the work area: its top-left corner", two, fw::Rect{0, 0, 10, 10}, {2000, 1200}, fw::Point{0, 30}},
      {"no primary: the first monitor",
       {monitor({0, 0, 1000, 800}, {0, 0, 1000, 800})},
       std::nullopt,
       {600, 400},
       fw::Point{200, 200}},
      {"no work area known: the geometry",
       {monitor({0, 0, 1000, 800}, {0, 0, 0, 0})},
       std::nullopt,
       {600, 400},
       fw::Point{200, 200}},
      {"no monitors", {}, fw::Rect{0, 0, 10, 10}, {600, 400}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(satellite_position(c.monitors, c.main, c.size), c.at) << c.what;
}

TEST(SatellitePlacement, EachFurtherWindowStepsFromTheLastOpenOne) {
  const std::vector<fw::Monitor> screen = {monitor({0, 0, 1600, 1000}, {0, 0, 1600, 1000}, true)};
  const fw::Size note{640, 560};
  struct Case {
    const char* what;
    // In the order of opening; the last entry is the one stepped from.
    std::vector<fw::Rect> open;
    fw::Size size;
    fw::Point at;
  };
  // Each axis wraps alone: from y 420 the step gives 452, and 452 + 560 passes 1000, so y becomes
  // 0 while x still moves to 512. In the covering case the first step, (512, 252), would hide the
  // whole 100 by 100 window at (520, 260), so a second step gives (544, 284).
  const std::vector<Case> cases = {
      {"one open: a step down and right", {{480, 220, 640, 560}}, note, {512, 252}},
      {"the last one opened counts, not the first", {{480, 220, 640, 560}, {100, 100, 640, 560}}, note, {132, 132}},
      {"past the bottom edge: from the top again", {{480, 420, 640, 560}}, note, {512, 0}},
      {"past the right edge: from the left again", {{940, 100, 640, 560}}, note, {0, 132}},
      {"a place that would cover a smaller window is stepped past",
       {{520, 260, 100, 100}, {480, 220, 640, 560}},
       note,
       {544, 284}},
      {"a last window off the work area: from its corner", {{-900, -50, 640, 560}}, note, {0, 0}},
      {"larger than the work area: its top-left corner", {{0, 0, 640, 560}}, {2000, 1200}, {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(satellite_position(screen, std::nullopt, c.size, c.open), c.at) << c.what;
}

}  // namespace
}  // namespace kelpa
