// The window service as pages use it: the grants of each window kind, which window a command acts
// on, what the queries answer, and how close requests are settled.
#include <gtest/gtest.h>

#include "app/manifest.h"
#include "app_harness.h"
#include "framework/core/window_events.h"
#include "framework/services/all.h"

namespace kelpa::fwtest {
namespace {

// Runs the event and window services under the application's real manifest and drives them with
// page commands, platform events and simulated time limits. A close request first reaches the
// callback registered here, which records it and may veto it. It then goes to the window's page if
// that page listens, or the window is destroyed. A listening page that does not take the request
// in time loses its window, unless it declared unsaved work, in which case the user is asked.
class WindowServiceTest : public ::testing::Test {
 protected:
  WindowServiceTest()
      : h_(kelpa::build_manifest(), [this](AppBuilder& b) {
          // The callback captures this, but close_requests and keep_open are declared after h_ and
          // so are initialised after it. It touches them only on a close request, so none may be
          // raised while h_ is being constructed.
          b.service(make_event_service()).service(make_window_service());
          b.on_window_event([this](Application&, const std::string& label, const WindowEvent& e) {
            if (e.kind == WindowEventKind::CloseRequested) {
              close_requests.push_back(label);
              // The request is recorded before the veto, so close_requests also counts the ones
              // that were kept open. prevent_close is a pointer and is tested before it is written
              // through.
              if (keep_open && e.prevent_close) *e.prevent_close = true;
            }
          });
        }) {}

  AppHarness h_;
  std::vector<std::string> close_requests;
  // Set this before the close under test; the callback reads it at the moment the request arrives.
  bool keep_open = false;
};

TEST_F(WindowServiceTest, EachWindowKindGetsItsGrants) {
  for (const char* label : {"main", "capture", "note-1", "drawing-1"}) h_.open(label);
  struct Case {
    const char* caller;
    const char* command;
    bool allowed;
  };
  // Grants follow the caller's label, not the target's. The last row shows that the prefix must
  // match exactly: notes-1 resembles a note window but gets nothing, not even a query.
  const Case cases[] = {
      {"main", "window.create", true},
      {"note-1", "window.create", false},
      {"capture", "window.create", false},
      {"main", "window.hide", true},
      {"capture", "window.hide", true},
      {"note-1", "window.hide", false},
      {"drawing-1", "window.show", false},
      {"note-1", "window.minimize", true},
      {"capture", "window.minimize", false},
      {"capture", "window.start_dragging", false},
      {"drawing-1", "window.start_dragging", true},
      {"note-1", "window.set_always_on_top", true},
      {"main", "window.set_always_on_top", false},
      {"main", "window.set_unsaved_work", true},
      {"drawing-1", "window.set_unsaved_work", true},
      {"capture", "window.set_unsaved_work", false},
      {"capture", "window.set_always_on_top", false},
      {"capture", "window.is_visible", true},
      {"capture", "window.close", true},
      {"capture", "window.destroy", false},
      {"note-1", "window.set_size", false},
      {"main", "window.set_title", false},
      {"notes-1", "window.is_visible", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caller) + " " + c.command);
    // One set of arguments serves every command, though some need others; window.create, for
    // instance, gets no options. An allowed call may therefore still fail, which is why the check
    // below only rules out the ACL message.
    Reply r = h_.call(c.caller, c.command, {{"label", "main"}, {"value", true}});
    if (c.allowed) {
      EXPECT_NE(r.error, std::string("Command ") + c.command + " not allowed by ACL");
    } else {
      EXPECT_EQ(r.error, std::string("Command ") + c.command + " not allowed by ACL");
    }
  }
}

TEST_F(WindowServiceTest, ActsOnTheNamedWindowElseTheCaller) {
  FakeWindow& main = h_.open("main");
  FakeWindow& note = h_.open("note-1");
  EXPECT_EQ(h_.value("note-1", "window.set_focus", {{"label", "main"}}), nullptr);
  EXPECT_EQ(main.focus_requests, 1);
  EXPECT_EQ(note.focus_requests, 0);
  // A null label counts as no label, so the command falls back to the caller and the note itself
  // gains the focus request.
  EXPECT_EQ(h_.value("note-1", "window.set_focus", {{"label", nullptr}}), nullptr);
  EXPECT_EQ(note.focus_requests, 1);
  EXPECT_EQ(h_.error("note-1", "window.set_focus", {{"label", "note-2"}}), "window not found: note-2");
  // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(h_.error("main", "window.is_visible", {{"label", 7}})
                .rfind("invalid args `label` for command `window.is_visible`: ", 0),
            0u);
}

TEST_F(WindowServiceTest, QueriesAnswerInDevicePixels) {
  FakeWindow& w = h_.open("note-1", [](WindowConfig& c) {
    c.title = "Kelpa — Note";
    c.width = 640;
    c.height = 560;
    c.x = 30;
    c.y = 40;
    c.decorations = false;
  });
  // The config is in logical pixels and the answers are in device pixels. With a scale of 2, 640
  // by 560 becomes 1280 by 1120, and the position 30, 40 becomes 60, 80.
  w.scale = 2;
  h_.open("main");
  // The extra parentheses around the Json value are needed: the preprocessor does not treat braces
  // as grouping, so the commas inside would split the macro's arguments.
  EXPECT_EQ(h_.value("note-1", "window.inner_size"), (Json{{"width", 1280}, {"height", 1120}}));
  EXPECT_EQ(h_.value("note-1", "window.outer_position"), (Json{{"x", 60}, {"y", 80}}));
  EXPECT_EQ(h_.value("note-1", "window.scale_factor"), 2.0);
  EXPECT_EQ(h_.value("note-1", "window.title"), "Kelpa — Note");
  EXPECT_EQ(h_.value("note-1", "window.is_decorated"), false);
  EXPECT_EQ(h_.value("note-1", "window.is_minimizable"), true);
  // Labels come in the order the windows were opened, not sorted; sorting would put main first.
  EXPECT_EQ(h_.value("main", "window.get_all_windows"), (Json{"note-1", "main"}));
  EXPECT_EQ(h_.error("main", "window.activity_name"), "window.activity_name is not available on this platform");
}

TEST_F(WindowServiceTest, Monitors) {
  // The frame covers x from 1700 to 2100 and y from 100 to 400, entirely within the second
  // monitor, so current_monitor must differ from primary_monitor.
  h_.open("main", [](WindowConfig& c) {
    c.x = 1700;
    c.y = 100;
    c.width = 400;
    c.height = 300;
  });
  h_.platform().monitor_list = {
      Monitor{"Left", {0, 0, 1600, 1000}, {0, 30, 1600, 970}, 1, true},
      Monitor{std::nullopt, {1600, 0, 1000, 800}, {1600, 0, 1000, 800}, 2, false},
  };
  const Json left = Json::parse(R"({"name":"Left","size":{"width":1600,"height":1000},"position":{"x":0,"y":0},
      "workArea":{"position":{"x":0,"y":30},"size":{"width":1600,"height":970}},"scaleFactor":1.0})");
  // Sizes and positions are multiplied by the monitor's own scale: 1000 by 800 at x 1600 with
  // scale 2 is reported as 2000 by 1600 at x 3200. A monitor without a name answers null.
  const Json right = Json::parse(R"({"name":null,"size":{"width":2000,"height":1600},"position":{"x":3200,"y":0},
      "workArea":{"position":{"x":3200,"y":0},"size":{"width":2000,"height":1600}},"scaleFactor":2.0})");
  EXPECT_EQ(h_.value("main", "window.available_monitors"), (Json{left, right}));
  EXPECT_EQ(h_.value("main", "window.primary_monitor"), left);
  EXPECT_EQ(h_.value("main", "window.current_monitor"), right);
  EXPECT_EQ(h_.value("main", "window.monitor_from_point", {{"x", 10.5}, {"y", 999}}), left);
  // Points are matched in device pixels. 3300 lies within the right monitor's 3200 to 5200, but
  // would miss its logical range of 1600 to 2600.
  EXPECT_EQ(h_.value("main", "window.monitor_from_point", {{"x", 3300}, {"y", 10}}), right);
  // A point outside the monitors gives null rather than the nearest one.
  EXPECT_EQ(h_.value("main", "window.monitor_from_point", {{"x", -1}, {"y", 0}}), nullptr);
  EXPECT_EQ(h_.error("main", "window.monitor_from_point", {{"x", "1"}, {"y", 0}}),
            "invalid args `x` for command `window.monitor_from_point`: expected a number, found string \"1\"");
  EXPECT_EQ(h_.value("main", "window.cursor_position"), (Json{{"x", 10}, {"y", 20}}));
}

TEST_F(WindowServiceTest, Actions) {
  FakeWindow& w = h_.open("note-1");
  h_.value("note-1", "window.minimize");
  EXPECT_TRUE(w.is_minimized());
  h_.value("note-1", "window.unminimize");
  EXPECT_FALSE(w.is_minimized());
  h_.value("note-1", "window.toggle_maximize");
  EXPECT_TRUE(w.is_maximized());
  // Both toggle commands act on the same state, so the second undoes what the first did.
  h_.value("note-1", "window.internal_toggle_maximize");
  EXPECT_FALSE(w.is_maximized());
  h_.value("note-1", "window.set_always_on_top", {{"value", true}});
  EXPECT_TRUE(w.is_always_on_top());
  h_.value("note-1", "window.set_decorations", {{"value", false}});
  EXPECT_FALSE(w.is_decorated());
  EXPECT_EQ(h_.error("note-1", "window.set_decorations", {{"value", nullptr}}),
            "invalid args `value` for command `window.set_decorations`: expected a boolean, found null");
  h_.value("note-1", "window.start_dragging");
  h_.value("note-1", "window.start_resize_dragging", {{"value", "SouthWest"}});
  // Direction names are case-sensitive. The refused call must not start a drag, which the list
  // below confirms by holding just the move and the one valid resize.
  EXPECT_EQ(h_.error("note-1", "window.start_resize_dragging", {{"value", "southwest"}}),
            "invalid args `value` for command `window.start_resize_dragging`: unknown resize direction string "
            "\"southwest\"");
  EXPECT_EQ(w.drags, (std::vector<std::string>{"move", "resize 6"}));

  FakeWindow& fixed = h_.open("note-2", [](WindowConfig& c) { c.resizable = false; });
  // A window that cannot be resized ignores the toggle and stays at its normal size.
  h_.value("note-2", "window.toggle_maximize");
  EXPECT_FALSE(fixed.is_maximized());
}

TEST_F(WindowServiceTest, CloseWithoutAListenerDestroysTheWindow) {
  h_.open("main");
  h_.open("note-1");
  // The listener is in main, not in the window being closed, because a destroyed page could no
  // longer receive the event. The payload therefore has to carry the label.
  h_.value("main", "event.listen", {{"event", kWindowDestroyedEvent}});
  EXPECT_EQ(h_.value("main", "window.close", {{"label", "note-1"}}), nullptr);
  // The program's callback is asked even when no page listens, before the window goes.
  EXPECT_EQ(close_requests, (std::vector<std::string>{"note-1"}));
  EXPECT_EQ(h_.platform().window("note-1"), nullptr);
  EXPECT_EQ(h_.events_to("main"),
            (std::vector<Json>{Json::parse(R"({"event":"window:destroyed","payload":{"label":"note-1"}})")}));
}

TEST_F(WindowServiceTest, ACloseRequestGoesToAPageThatListens) {
  h_.open("note-1");
  h_.value("note-1", "event.listen", {{"event", kWindowCloseRequestedEvent}});
  h_.value("note-1", "window.close");
  // The fake page takes the request, so the service leaves the window alone and closing becomes
  // the page's job.
  EXPECT_NE(h_.platform().window("note-1"), nullptr);
  EXPECT_EQ(h_.events_to("note-1"),
            (std::vector<Json>{Json::parse(R"({"event":"window:close-requested","payload":null})")}));
  // The page decides, then closes its window itself.
  h_.value("note-1", "window.destroy");
  EXPECT_EQ(h_.platform().window("note-1"), nullptr);
  EXPECT_EQ(close_requests.size(), 1u);  // destroy asks no one
}

TEST_F(WindowServiceTest, APageThatDoesNotTakeTheRequestLosesItsWindow) {
  FakeWindow& w = h_.open("note-1");
  h_.value("note-1", "event.listen", {{"event", kWindowCloseRequestedEvent}});
  // From here the request stays pending instead of being taken by the fake page, which leaves room
  // for the time limit to run out.
  w.page_takes_close_requests = false;
  h_.value("note-1", "window.close");
  EXPECT_NE(h_.platform().window("note-1"), nullptr);  // within the time limit
  // The limit is run out by hand, so the test never really waits. This page declared no unsaved
  // work, so the window ends without a question to the user.
  h_.platform().close_time_passes("note-1");
  EXPECT_EQ(h_.platform().window("note-1"), nullptr);
  EXPECT_TRUE(h_.platform().close_questions.empty());
}

// A page that does not take its close request in time, by what it said of its work and what
// happens next: only a page without unsaved work (or one that said its work is saved again) loses
// its window on the time limit; otherwise the user decides, and the page may still take the request.
TEST_F(WindowServiceTest, TheTimeLimitEndsNoWindowWhosePageHoldsUnsavedWork) {
  // A row is a script of these steps. Some are commands the page sends; others tell the fake
  // platform what the page, the user or the clock does.
  enum Step { SetHolds, SetSaved, Close, TimePasses, PageTakes, PageRefuses, Wait, CloseAnyway, NewDocument };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool window_stays;
    int questions;   // put to the user
    int withdrawn;   // of those, taken away because the page took the request
    int deliveries;  // close requests that reached the page
  };
  // The two rows with a second close differ in what came before it. While a question is still
  // open, the new close adds none and the count stays 1. After Wait that question is settled, so a
  // new close starts a new limit and its expiry asks again, giving 2.
  const Case cases[] = {
      {"nothing unsaved: the time limit ends the window", {Close, TimePasses}, false, 0, 0, 0},
      {"unsaved: the time limit asks instead", {SetHolds, Close, TimePasses}, true, 1, 0, 0},
      {"unsaved, close anyway", {SetHolds, Close, TimePasses, CloseAnyway}, false, 1, 0, 0},
      {"unsaved, wait: no new limit", {SetHolds, Close, TimePasses, Wait, TimePasses}, true, 1, 0, 0},
      {"unsaved, wait, then the page takes it", {SetHolds, Close, TimePasses, Wait, PageTakes}, true, 1, 0, 1},
      {"unsaved, the page takes it while asked", {SetHolds, Close, TimePasses, PageTakes}, true, 1, 1, 1},
      {"unsaved, taken in time: nobody is asked", {SetHolds, Close, PageTakes, TimePasses}, true, 0, 0, 1},
      {"unsaved, a second close while asked asks once",
       {SetHolds, Close, TimePasses, Close, TimePasses},
       true,
       1,
       0,
       0},
      {"unsaved, wait, a second close asks again",
       {SetHolds, Close, TimePasses, Wait, Close, TimePasses},
       true,
       2,
       0,
       0},
      {"saved again before the close", {SetHolds, SetSaved, Close, TimePasses}, false, 0, 0, 0},
      {"a new document holds nothing", {SetHolds, NewDocument, Close, TimePasses}, false, 0, 0, 0},
      {"unsaved, but the page could not take it", {SetHolds, Close, PageRefuses}, false, 0, 0, 0},
      {"an answer after the window went is nothing", {Close, TimePasses, CloseAnyway}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform& p = h_.platform();
    FakeWindow& w = h_.open("note-1");
    // All rows share one harness, but each opens a new window, so the listener has to be
    // registered again.
    h_.value("note-1", "event.listen", {{"event", kWindowCloseRequestedEvent}});
    w.page_takes_close_requests = false;
    // These lists are histories, not what is currently pending: an answered question still counts.
    // They must be emptied before each row or the totals would add up across rows.
    p.close_questions.clear();
    p.withdrawn_close_questions.clear();
    p.deliveries.clear();
    for (Step step : c.steps) {
      switch (step) {
        case SetHolds:
          h_.value("note-1", "window.set_unsaved_work",
                   {{"value", true}, {"title", "Окно не отвечает"}, {"wait", "Подождать"}, {"closeAnyway", "Закрыть"}});
          break;
        case SetSaved:
          h_.value("note-1", "window.set_unsaved_work", {{"value", false}});
          break;
        case Close:
          h_.value("note-1", "window.close");
          break;
        case TimePasses:
          p.close_time_passes("note-1");
          break;
        case PageTakes:
          p.page_takes_close("note-1");
          break;
        case PageRefuses:
          p.page_refuses_close("note-1");
          break;
        case Wait:
          // false means the user chose to wait and true, used below, to close anyway. Waiting
          // keeps the window and starts no new time limit.
          p.answer_close_question("note-1", false);
          break;
        case CloseAnyway:
          p.answer_close_question("note-1", true);
          break;
        case NewDocument:
          // The document that declared the unsaved work is gone, so its declaration must go with
          // it; otherwise the next close would ask about work nobody holds.
          p.fire("note-1", WindowEventKind::PageGone);
          break;
      }
    }
    EXPECT_EQ(p.window("note-1") != nullptr, c.window_stays);
    EXPECT_EQ(static_cast<int>(p.close_questions.size()), c.questions);
    EXPECT_EQ(static_cast<int>(p.withdrawn_close_questions.size()), c.withdrawn);
    EXPECT_EQ(static_cast<int>(p.deliveries.size()), c.deliveries);
    // The texts must be the ones the page sent with set_unsaved_work, so the question appears in
    // the page's own language. In rows without questions this loop does not run.
    for (const auto& [label, question] : p.close_questions) {
      EXPECT_EQ(label, "note-1");
      EXPECT_EQ(question, (UnsavedWorkQuestion{"Окно не отвечает", "", "Подождать", "Закрыть"}));
    }
    // A surviving window has to go before the next row opens note-1 again. destroy is used because
    // close would start another request.
    if (p.window("note-1")) h_.value("note-1", "window.destroy");
    // Cleared after the destroy, so that a request left pending by this row cannot be settled by a
    // step of the next.
    p.close_hand_offs.clear();
  }
}

TEST_F(WindowServiceTest, UnsavedWorkIsSaidWithABoolean) {
  h_.open("note-1");
  h_.error("note-1", "window.set_unsaved_work", {{"value", "yes"}});
  // The value is valid here and only the title is wrong, yet the flag must stay false: a call with
  // one bad argument changes nothing.
  h_.error("note-1", "window.set_unsaved_work", {{"value", true}, {"title", 3}});
  EXPECT_FALSE(h_.platform().window("note-1")->unsaved_work());
}

TEST_F(WindowServiceTest, TheProgramMayKeepAWindowOpen) {
  h_.open("main");
  h_.value("main", "event.listen", {{"event", kWindowCloseRequestedEvent}});
  keep_open = true;
  h_.value("main", "window.close");
  EXPECT_NE(h_.platform().window("main"), nullptr);
  // The page listens but receives nothing, which shows that the program's veto comes before the
  // page is told.
  EXPECT_TRUE(h_.events_to("main").empty());
}

TEST_F(WindowServiceTest, WindowEventsReachTheirOwnPageWhenItListens) {
  FakeWindow& w = h_.open("note-1", [](WindowConfig& c) {
    c.width = 300;
    c.height = 200;
  });
  w.scale = 1.5;
  h_.open("note-2");
  // Both pages listen for the same events, so note-2's empty list at the end proves that an event
  // goes to its own window's page and not to every listener.
  for (const char* e : {kWindowFocusEvent, kWindowResizedEvent}) {
    h_.value("note-1", "event.listen", {{"event", e}});
    h_.value("note-2", "event.listen", {{"event", e}});
  }
  h_.platform().fire("note-1", WindowEventKind::Focused);
  h_.platform().fire("note-1", WindowEventKind::Unfocused);  // nobody listens for blur
  // The payload is in device pixels: 300 by 200 at scale 1.5 gives 450 by 300.
  h_.platform().fire("note-1", WindowEventKind::Resized);
  EXPECT_EQ(h_.events_to("note-1"),
            (std::vector<Json>{Json::parse(R"({"event":"window:focus","payload":null})"),
                               Json::parse(R"({"event":"window:resized","payload":{"width":450,"height":300}})")}));
  EXPECT_TRUE(h_.events_to("note-2").empty());
}

TEST_F(WindowServiceTest, CreateFollowsTheRulesOfWebviewWindows) {
  h_.open("main");
  EXPECT_EQ(
      h_.value("main", "window.create",
               {{"options", {{"label", "note-7"}, {"url", "index.html?note=7"}, {"width", 640}, {"height", 560}}}}),
      nullptr);
  EXPECT_EQ(h_.platform().created.back().label, "note-7");
  EXPECT_EQ(h_.platform().created.back().width, 640);
  // main is also open at this point, so the message shows that the label rule is applied before
  // the check for an existing window.
  EXPECT_EQ(h_.error("main", "window.create", {{"options", {{"label", "main"}, {"url", "index.html"}}}}),
            "invalid window label: main");
  EXPECT_EQ(h_.error("main", "window.create", {{"options", {{"label", "note-7"}, {"url", "index.html"}}}}),
            "a window with label `note-7` already exists");
  // note-8 is valid and unused, which leaves the url as the only reason to refuse.
  EXPECT_EQ(h_.error("main", "window.create", {{"options", {{"label", "note-8"}, {"url", "https://example.org/"}}}}),
            "refusing to open a window on https://example.org/");
}

}  // namespace
}  // namespace kelpa::fwtest
