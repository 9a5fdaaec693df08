/*
 * Replays window focus events on a CaptureFocusReturn and checks which window label it hands back
 * after a capture. The calls go in a fixed order: focused and destroyed build the state,
 * capture_requested marks the capture, and take reads the result.
 */
#include "capture/capture_focus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelpa {
namespace {

TEST(CaptureFocusReturn, KeepsTheWindowThatHadTheKeyboardUnlessItWasTheMainWindow) {
  struct Case {
    const char* what;
    std::vector<std::string> focused;  // in order, before the capture is asked for
    std::vector<std::string> destroyed;
    std::optional<std::string> kept;
  };
  const std::vector<Case> cases = {
      {"a quick note", {"main", "note-1"}, {}, "note-1"},
      {"a drawing window", {"note-1", "drawing-2"}, {}, "drawing-2"},
      {"the main window", {"note-1", "main"}, {}, std::nullopt},
      {"no window of ours yet", {}, {}, std::nullopt},
      {"the overlay of an earlier capture does not count", {"note-1", "capture"}, {}, "note-1"},
      {"a window closed since", {"main", "note-1"}, {"note-1"}, std::nullopt},
  };
  for (const auto& c : cases) {
    CaptureFocusReturn state;
    for (const auto& label : c.focused) state.focused(label);
    // Closings are replayed after every focus event, so a destroyed label is one that had already
    // been recorded.
    for (const auto& label : c.destroyed) state.destroyed(label);
    state.capture_requested();
    EXPECT_EQ(state.take(), c.kept) << c.what;
    // The first take empties the state, so a second one must find nothing.
    EXPECT_EQ(state.take(), std::nullopt) << c.what << ": taken once";
  }
}

TEST(CaptureFocusReturn, TheMainWindowTakingTheKeyboardDropsTheKeptWindow) {
  CaptureFocusReturn state;
  state.focused("note-1");
  state.capture_requested();
  state.focused("main");
  EXPECT_EQ(state.take(), std::nullopt);
}

}  // namespace
}  // namespace kelpa
