// The host's own window behaviour: second launches, the main window, the reveal and background
// commands, the backdrop command, and when the main window's geometry is saved.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>

#include "app/launch_flags.h"
#include "app/manifest.h"
#include "app/states.h"
#include "app_harness.h"
#include "commands/dispatcher.h"
#include "framework/services/all.h"
#include "temp_home.h"
#include "windows/backdrop.h"
#include "windows/main_window.h"
#include "windows/window_event_handler.h"

namespace kelpa {
namespace {

using fw::Json;
using fwtest::AppHarness;
using fwtest::FakeWindow;

// Fixture that runs the real manifest, command handler and window event handler on a fake
// platform. A test drives it with commands, second launches or fired window events, then reads the
// result from the FakeWindow, the recorded deliveries, the reveal state or the saved geometry
// file.
class WindowsHost : public ::testing::Test {
 protected:
  WindowsHost()
      : h_(build_manifest(), [this](fw::AppBuilder& b) {
          // state_file() reads home_, so home_ has to be constructed before this callback runs.
          b.service(fw::make_event_service())
              .service(fw::make_window_state_service({main_window_filter, true, true, true, state_file()}))
              .on_window_event(on_window_event)
              .invoke_handler(invoke_handler)
              .manage(std::make_shared<WindowRevealState>())
              .manage(std::make_shared<PendingLaunchFlags>(false, false))
              .manage(std::make_shared<WindowCountWarning>());
        }) {
    // Each test starts outside a Flatpak, whatever environment the test run itself has; a test
    // that wants one sets the variable again.
    home_.env().set("FLATPAK_ID", std::nullopt);
  }

  std::filesystem::path state_file() const { return home_.root() / "window-state.json"; }
  // Null means that nothing has been saved yet. The file is read afresh on each call, so this can
  // serve as a polling condition.
  Json saved() const {
    std::ifstream in(state_file());
    return in ? Json::parse(in) : Json(nullptr);
  }
  // The set is shared state, so it is read under its own mutex. The state pointer is not checked:
  // the fixture's constructor registers it.
  bool revealed(const std::string& label) {
    auto s = h_.app().states().try_get<WindowRevealState>();
    std::lock_guard lock(s->mutex);
    return s->revealed.count(label) != 0;
  }
  void listen(const std::string& label, const std::vector<std::string>& events) {
    for (const auto& e : events) h_.value(label, "event.listen", {{"event", e}});
  }
  // Keeps the delivery order and repeats, so comparing with a list also checks how often each
  // event was sent.
  std::vector<std::string> event_names(const std::string& label) {
    std::vector<std::string> names;
    for (const auto& e : h_.events_to(label)) names.push_back(e["event"]);
    return names;
  }

  // Must stay above h_: members are constructed in declaration order, and h_'s setup uses this
  // path. It is also destroyed after h_.
  testing::TempHome home_;
  AppHarness h_;
};

TEST_F(WindowsHost, SecondLaunches) {
  struct Case {
    std::vector<std::string> args;
    bool quick_note, capture_screen, shows_main;
  };
  // Flags match only as whole, exact arguments: other case, "=1", a prefix or a leading space all
  // make a plain launch that shows main. A repeated flag counts once, and with both flags
  // quick-note is sent first whatever the argument order.
  const Case cases[] = {
      {{"kelpa", "--quick-note"}, true, false, false},
      {{"kelpa", "--capture-screen"}, false, true, false},
      {{"kelpa", "--capture-screen", "--quick-note"}, true, true, false},
      {{"kelpa", "--quick-note", "--quick-note"}, true, false, false},
      {{"kelpa"}, false, false, true},
      {{"kelpa", "--Quick-Note"}, false, false, true},
      {{"kelpa", "--quick-note=1"}, false, false, true},
      {{"kelpa", "--quick"}, false, false, true},
      {{"kelpa", " --capture-screen"}, false, false, true},
  };
  FakeWindow& main = h_.open("main");
  listen("main", {"quick-note", "capture-screen"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    // One window serves all the cases, so earlier deliveries are dropped and main is put back to
    // hidden and minimized.
    h_.platform().deliveries.clear();
    main.hide();
    main.minimize();
    on_second_instance(h_.app(), c.args, "/somewhere");
    std::vector<std::string> expected;
    if (c.quick_note) expected.push_back("quick-note");
    if (c.capture_screen) expected.push_back("capture-screen");
    EXPECT_EQ(event_names("main"), expected);
    // A pending flag must not leak into the next launch: the first case reads true here, and the
    // second, with only --capture-screen, must read false.
    EXPECT_EQ(h_.value("main", "get_pending_quick_note"), c.quick_note);
    EXPECT_EQ(h_.value("main", "get_pending_capture_screen"), c.capture_screen);
    // A launch with a flag leaves main hidden and minimized; a plain one has to undo both.
    EXPECT_EQ(main.is_visible(), c.shows_main);
    EXPECT_EQ(main.is_minimized(), !c.shows_main);
  }
}

// The separate app has the event service but neither the pending flags nor the reveal state, so
// the second launch has to cope without them and still deliver its one event.
TEST_F(WindowsHost, ASecondLaunchBeforeSetupOnlySendsTheEvent) {
  AppHarness bare(build_manifest(), [](fw::AppBuilder& b) { b.service(fw::make_event_service()); });
  bare.open("main");
  bare.value("main", "event.listen", {{"event", "quick-note"}});
  on_second_instance(bare.app(), {"kelpa", "--quick-note"}, "");
  EXPECT_EQ(bare.events_to("main").size(), 1u);
}

TEST_F(WindowsHost, ShowMainWindowShowsRestoresAndFocuses) {
  FakeWindow& main = h_.open("main");
  main.hide();
  main.minimize();
  // The command comes from note-1 but acts on main, not on its caller.
  EXPECT_EQ(h_.value("note-1", "show_main_window"), nullptr);
  EXPECT_TRUE(main.is_visible());
  EXPECT_FALSE(main.is_minimized());
  EXPECT_EQ(main.focus_requests, 1);
  EXPECT_TRUE(revealed("main"));
}

// Other windows may outlive the main one (a note window kept open): whatever asks for the main
// window then (a second launch, a page's show_main_window as «Вернуть в главное окно» does, the
// tray's Open) gets it built anew as the manifest declares it, shown and focused.
TEST_F(WindowsHost, AMainWindowThatIsGoneIsBuiltAgain) {
  struct Case {
    const char* name;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"a second launch", [&] { on_second_instance(h_.app(), {"kelpa"}, "/somewhere"); }},
      {"show_main_window from a note window", [&] { EXPECT_EQ(h_.value("note-1", "show_main_window"), nullptr); }},
  };
  // Only the note window exists at this point, so the first case already starts without main.
  h_.open("note-1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets note-1 and the previous case's main, so that created[0] below is the window this
    // request built.
    h_.platform().created.clear();
    c.ask();
    FakeWindow* main = h_.platform().fake_window("main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(h_.platform().created.size(), 1u);
    EXPECT_EQ(h_.platform().created[0].url, "index.html");
    EXPECT_EQ(h_.platform().created[0].decorations, false);
    EXPECT_TRUE(main->is_visible());
    EXPECT_EQ(main->focus_requests, 1);
    EXPECT_TRUE(revealed("main"));
    // Asked again while it is there: shown, not built twice.
    c.ask();
    EXPECT_EQ(h_.platform().created.size(), 1u);
    // Leaves the next case without a main window. Its reveal mark must go too, or a rebuilt main
    // would count as revealed before it was.
    main->destroy();
    EXPECT_FALSE(revealed("main"));
  }
}

TEST_F(WindowsHost, RevealAndSkip) {
  // Opened invisible, so that being visible below can only come from reveal_window.
  FakeWindow& note = h_.open("note-1", [](fw::WindowConfig& c) { c.visible = false; });
  EXPECT_EQ(h_.value("note-1", "reveal_window", {{"background", {1, 2, 3}}}), nullptr);
  EXPECT_TRUE(note.is_visible());
  EXPECT_FALSE(note.background.has_value());  // not in a Flatpak: nothing painted
  EXPECT_TRUE(revealed("note-1"));
  h_.open("note-2");
  EXPECT_EQ(h_.value("note-2", "skip_window_reveal"), nullptr);
  EXPECT_TRUE(revealed("note-2"));
}

TEST_F(WindowsHost, BackgroundsArePaintedInsideAFlatpakOnly) {
  FakeWindow& note = h_.open("note-1");
  FakeWindow& capture = h_.open("capture");
  // A set variable is not enough: the byte 0xff is never valid UTF-8, and with it the command
  // still answers null and paints nothing.
  for (const char* id : {"", "\xff"}) {
    home_.env().set("FLATPAK_ID", std::string(id));
    EXPECT_EQ(h_.value("note-1", "set_window_background", {{"background", {1, 2, 3}}}), nullptr);
    EXPECT_FALSE(note.background.has_value());
  }
  home_.env().set("FLATPAK_ID", std::string("com.kelpa.desktop"));
  EXPECT_EQ(h_.value("note-1", "set_window_background", {{"background", nullptr}}), nullptr);
  EXPECT_FALSE(note.background.has_value());
  EXPECT_EQ(h_.value("note-1", "set_window_background", {{"background", {10, 20, 30}}}), nullptr);
  // The page sends three components and alpha is filled in as 255. Window and web view are painted
  // alike, while the capture window below is left unpainted even in a Flatpak.
  EXPECT_EQ(note.background, (fw::Rgba{10, 20, 30, 255}));
  EXPECT_EQ(note.web_view_background, (fw::Rgba{10, 20, 30, 255}));
  EXPECT_EQ(h_.value("capture", "set_window_background", {{"background", {10, 20, 30}}}), nullptr);
  EXPECT_FALSE(capture.background.has_value());

  // The two paints are independent: the window's failure does not stop the web view's attempt.
  // Both end up on stderr and the command still succeeds.
  note.paint_fails_with = "no visual";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(h_.value("note-1", "reveal_window", {{"background", {1, 1, 1}}}), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[kelpa] failed to paint window note-1 background: no visual\n"
            "[kelpa] failed to paint webview note-1 background: no visual\n");
}

TEST_F(WindowsHost, BackdropRequests) {
  h_.open("main");
  struct Case {
    Json args;
    Json answer;  // a value, or the error text as {"error": ...}
  };
  // Effect names are case-sensitive. A null effect and a missing one are both accepted, but dark
  // is required.
  const Case cases[] = {
      {{{"effect", "mica"}, {"dark", true}}, nullptr},
      {{{"effect", "micaAlt"}, {"dark", false}}, nullptr},
      {{{"effect", "acrylic"}, {"dark", true}}, nullptr},
      {{{"effect", nullptr}, {"dark", false}}, nullptr},
      {{{"dark", false}}, nullptr},
      {{{"effect", "Mica"}, {"dark", true}}, {{"error", "unknown window backdrop effect: Mica"}}},
      {{{"effect", "blur"}, {"dark", true}}, {{"error", "unknown window backdrop effect: blur"}}},
      {{{"effect", nullptr}},
       {{"error",
         "invalid args `dark` for command `set_window_backdrop`: command set_window_backdrop missing "
         "required key dark"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fw::dump_json(c.args));
    fwtest::Reply r = h_.call("main", "set_window_backdrop", c.args);
    if (c.answer.is_object()) {
      EXPECT_EQ(r.error, c.answer["error"]);
    } else {
      EXPECT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.value, nullptr);
    }
  }
  EXPECT_EQ(h_.error("", "set_window_backdrop", {{"dark", true}}), "the current webview is not a window");
  // Only acrylic carries a tint here, light (243) or dark (24) by the flag, with alpha 160 in
  // both; micaAlt has none.
  EXPECT_EQ(parse_backdrop_effect("acrylic", false),
            (BackdropEffect{BackdropKind::Acrylic, false, fw::Rgba{243, 243, 243, 160}}));
  EXPECT_EQ(parse_backdrop_effect("acrylic", true).tint, (fw::Rgba{24, 24, 24, 160}));
  EXPECT_EQ(parse_backdrop_effect("micaAlt", true), (BackdropEffect{BackdropKind::MicaAlt, true, std::nullopt}));
}

// A main loop that drops the first task handed to it, as one that is going away does; the
// command's answer, handed over after it, still arrives.
class EndedPlatform : public fwtest::FakePlatform {
 public:
  fw::Poster poster() override {
    return [this, queue = FakePlatform::poster()](std::function<void()> task) {
      // exchange returns the old value, so exactly one caller sees false and its task is destroyed
      // without running; later tasks go to the real queue.
      if (dropped_.exchange(true)) queue(std::move(task));
    };
  }

 private:
  // Held by the platform, not by the lambda, so that all posters together drop one task. Atomic
  // because posters may be called from several threads.
  std::atomic<bool> dropped_{false};
};

TEST(WindowsHostBackdrop, ATaskTheMainLoopDroppedIsReported) {
  AppHarness h(
      build_manifest(), [](fw::AppBuilder& b) { b.invoke_handler(invoke_handler); }, std::make_unique<EndedPlatform>());
  h.open("main");
  // The backdrop task has to be the first one posted; an earlier post would use up the drop and
  // this call would not fail.
  EXPECT_EQ(h.error("main", "set_window_backdrop", {{"effect", "mica"}, {"dark", true}}),
            "window backdrop task was dropped");
}

TEST_F(WindowsHost, MainGeometryIsSavedWhenMainIsAskedToCloseOrLosesFocus) {
  FakeWindow& main = h_.open("main", [](fw::WindowConfig& c) {
    c.x = 11;
    c.y = 12;
    c.width = 900;
    c.height = 600;
  });
  h_.open("note-1");
  h_.platform().fire("note-1", fw::WindowEventKind::Unfocused);
  // The condition is never true, so this pumps for the full 100 ms and gives an unwanted save time
  // to show up.
  h_.platform().pump_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(saved(), nullptr) << "focus leaving a satellite saves nothing";

  h_.platform().fire("main", fw::WindowEventKind::Unfocused);
  ASSERT_TRUE(h_.platform().pump_until([&] { return saved() != nullptr; }));
  EXPECT_EQ(saved()["main"], Json::parse(R"({"x": 11, "y": 12, "width": 900, "height": 600, "maximized": false})"));

  // Hidden, then losing the focus: nothing is saved.
  main.set_position({500, 500});
  main.hide();
  h_.platform().fire("main", fw::WindowEventKind::Unfocused);
  h_.platform().pump_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(saved()["main"]["x"], 11);

  // Visible again and asked to close (a page that listens keeps it open meanwhile).
  main.show();
  h_.value("main", "event.listen", {{"event", "window:close-requested"}});
  main.request_close();
  // The file held 11 until now, so 500 proves a new save. Main still exists afterwards, so the
  // close request caused it, not the window's destruction.
  ASSERT_TRUE(h_.platform().pump_until([&] { return saved()["main"]["x"] == 500; }));
  EXPECT_NE(h_.platform().window("main"), nullptr);
}

}  // namespace
}  // namespace kelpa
