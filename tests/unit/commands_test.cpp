// The host's command surface as a page sees it: exact names, argument reading before bodies,
// managed states, the tray commands and their menu.
#include <gtest/gtest.h>

#include <set>

#include "app/launch_flags.h"
#include "app/manifest.h"
#include "app/app_identifier.h"
#include "app/setup.h"
#include "app/states.h"
#include "commands/dispatcher.h"
#include "commands/registration.h"
#include "fake_platform.h"
#include "framework/core/app.h"
#include "temp_home.h"
#include "transactions/transaction_registry.h"
#include "tray/tray.h"

namespace kelpa {
namespace {

using fw::Json;

// Sends JSON requests through the application's message entry point, as a page would, and compares
// the replies. The fixture builds the app from the real manifest and command handler over a fake
// platform, whose tray records what it is told and keeps the callbacks it was given. Calling
// setup() is left to the tests, because some check what happens before it or when it fails. Tray
// tests fire the stored callbacks directly and then look at delivered events, window visibility
// and focus counts.
class FakeTray : public fw::Tray {
 public:
  // The failure is thrown before anything is recorded, so a refused tray leaves no trace. A new
  // tray starts visible, so a test that finds it hidden knows setup() hid it.
  void create(fw::TrayIconSpec spec) override {
    if (fail_create) throw fw::CommandError("tray service refused");
    visible[spec.id] = true;
    menus[spec.id] = spec.menu;
    on_menu = spec.on_menu;
    on_event = spec.on_event;
  }
  // Judged by the menus alone, so clearing that map makes the tray look gone while its visibility
  // entry remains.
  bool exists(const std::string& id) const override { return menus.count(id) != 0; }
  void set_visible(const std::string& id, bool v) override { visible[id] = v; }
  void set_menu(const std::string& id, std::vector<fw::TrayMenuItem> menu) override { menus[id] = std::move(menu); }

  bool fail_create = false;
  std::map<std::string, bool> visible;
  std::map<std::string, std::vector<fw::TrayMenuItem>> menus;
  std::function<void(const std::string&)> on_menu;
  std::function<void(const fw::TrayEvent&)> on_event;
};

class HostPlatform : public fwtest::FakePlatform {
 public:
  fw::Tray* tray() override { return has_tray ? &tray_backend : nullptr; }
  // With has_icon off there is no image, which one test uses to make setup() throw. Otherwise it
  // is a single pixel of four bytes, 1 x 1 x 4.
  std::optional<fw::IconImage> window_icon() override {
    if (!has_icon) return std::nullopt;
    return fw::IconImage{1, 1, std::string("\x10\x20\x30\xff", 4)};
  }
  bool has_tray = true, has_icon = true;
  FakeTray tray_backend;
};

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    record_app_identifier(kAppIdentifier);
    // The arguments are recorded outside the app object, so launch flags from an earlier test
    // could carry over; zero arguments replace them.
    record_process_args(0, nullptr);
    auto platform = std::make_unique<HostPlatform>();
    // build() takes ownership of the platform, so the raw pointer is taken before the move and is
    // valid only as long as app_ lives.
    platform_ = platform.get();
    platform_->run_posted_inline = true;
    fw::AppBuilder builder(build_manifest(), fw::AssetTable{});
    // Only these two states are managed here. The others that commands need arrive with setup(),
    // and the missing-state test depends on that.
    builder.invoke_handler(invoke_handler)
        .manage(std::make_shared<TransactionRegistry>())
        .manage(std::make_shared<WindowRevealState>());
    app_ = builder.build(std::move(platform));
  }

  // Goes through JSON text in both directions. The reply may come later than handle_message
  // returns, so the platform is pumped until it does. The id must come back unchanged and is then
  // removed, so tests compare only the outcome: {"id": 7, "ok": true, "value": null} becomes
  // {"ok": true, "value": null}.
  Json call(const std::string& cmd, const Json& args = Json::object(), const std::string& label = "main") {
    Json request{{"id", 7}, {"cmd", cmd}, {"args", args}};
    std::optional<Json> reply;
    app_->handle_message(label, fw::dump_json(request), [&](std::string text) { reply = Json::parse(text); });
    EXPECT_TRUE(platform_->pump_until([&] { return reply.has_value(); })) << cmd << " was not answered";
    // EXPECT_TRUE does not stop the function, so without this return an unanswered command would
    // dereference an empty optional.
    if (!reply) return nullptr;
    EXPECT_EQ((*reply)["id"], 7);
    reply->erase("id");
    return *reply;
  }

  static Json ok(const Json& value) { return Json{{"ok", true}, {"value", value}}; }
  static Json err(const std::string& text) { return Json{{"ok", false}, {"error", text}}; }

  testing::TempHome home_;
  HostPlatform* platform_ = nullptr;
  std::unique_ptr<fw::Application> app_;
};

TEST_F(Commands, TheTableHoldsExactlyTheHostCommands) {
  const std::set<std::string> names{"get_desktop_environment",
                                    "get_pending_capture_screen",
                                    "get_pending_quick_note",
                                    "has_warned_window_count",
                                    "mark_warned_window_count",
                                    "reveal_window",
                                    "set_window_backdrop",
                                    "set_window_background",
                                    "show_main_window",
                                    "skip_window_reveal",
                                    "begin_transaction",
                                    "commit_transaction",
                                    "execute_in_transaction",
                                    "get_db_load_failure",
                                    "get_db_url",
                                    "record_db_load_failure",
                                    "rollback_transaction",
                                    "select_in_transaction",
                                    "capture_monitor",
                                    "enumerate_monitors",
                                    "export_dialog_default_path",
                                    "export_dir_matches",
                                    "is_flatpak",
                                    "open_external",
                                    "open_folder",
                                    "request_screenshot_permission",
                                    "save_capture_region",
                                    "save_drawing_export",
                                    "screenshot_export_exists",
                                    "apply_global_hotkeys",
                                    "clear_background_presence",
                                    "enable_background_presence",
                                    "get_capture_screen_command",
                                    "get_quick_note_command",
                                    "get_session_type",
                                    "set_tray_enabled",
                                    "set_tray_menu_labels",
                                    "touch_diag_log",
                                    "touch_diag_path",
                                    "rescue_unsaved_notes",
                                    "unsaved_notes_notice",
                                    "dismiss_unsaved_notes_notice"};
  // Equal sizes plus every name present means the two sets are the same: an added command breaks
  // the size check, a renamed one the lookup.
  EXPECT_EQ(command_table().size(), names.size());
  for (const auto& n : names) EXPECT_TRUE(command_table().contains(n)) << n;
}

// Tries changed case, a space on either side, a shortened and a lengthened name, and the empty
// name. The error quotes the name untouched, spaces included.
TEST_F(Commands, NamesMatchExactly) {
  for (const char* name : {"Get_db_url", "get_db_url ", " get_db_url", "get_db", "get_db_url_", "GET_DB_URL", ""}) {
    EXPECT_EQ(call(name), err(std::string("Command ") + name + " not found")) << "[" << name << "]";
  }
  // The exact name is answered even though setup() has not run, so the refusals above come from
  // the spelling alone.
  EXPECT_EQ(call("get_db_url")["ok"], true);
}

TEST_F(Commands, ExtraKeysAreIgnored) {
  // The lambda is called on the spot, so this value is just 1.
  EXPECT_EQ(call("get_session_type", Json{{"unexpected", [] { return 1; }()}, {"also", nullptr}})["ok"], true);
  EXPECT_EQ(call("enable_background_presence", Json{{"status", "s"}, {"reason", "r"}, {"extra", Json::array()}}),
            ok(false));
}

// `key` is the argument that must be blamed. {"x": -1} is wrong twice, with a negative x and no
// srcPath, and srcPath is named, so reading stops at the first failure in the command's own order.
// 4294967296 is 2^32, one more than an unsigned 32-bit number can hold. The last case fails
// because `dark` is absent.
TEST_F(Commands, ArgumentFailuresStopBeforeTheBody) {
  struct Case {
    const char* command;
    const char* args;
    const char* key;
  } cases[] = {
      {"reveal_window", R"({"background": [1, 2, 3, 4]})", "background"},
      {"set_window_background", R"({"background": [0, 0, 300]})", "background"},
      {"save_capture_region",
       R"({"srcPath": "/tmp/a.png", "x": -1, "y": 0, "width": 1, "height": 1, "drawingId": "d"})", "x"},
      {"save_capture_region",
       R"({"srcPath": "/tmp/a.png", "x": 0, "y": 1.5, "width": 1, "height": 1, "drawingId": "d"})", "y"},
      {"save_capture_region",
       R"({"srcPath": "/tmp/a.png", "x": 0, "y": 0, "width": 4294967296, "height": 1, "drawingId": "d"})", "width"},
      {"save_capture_region", R"({"x": -1})", "srcPath"},
      {"commit_transaction", R"({"id": -3})", "id"},
      {"set_tray_enabled", R"({"enabled": "yes"})", "enabled"},
      {"enable_background_presence", R"({"status": 1, "reason": "r"})", "status"},
      {"set_window_backdrop", R"({"effect": "mica"})", "dark"},
  };
  for (const auto& c : cases) {
    setup(*app_);  // states present, so only the argument can fail
    Json r = call(c.command, Json::parse(c.args));
    ASSERT_EQ(r["ok"], false) << c.command;
    const std::string prefix = std::string("invalid args `") + c.key + "` for command `" + c.command + "`: ";
    // Only the beginning is compared; what follows the colon, the reason for the refusal, is left
    // open.
    EXPECT_EQ(r["error"].get<std::string>().rfind(prefix, 0), 0u) << r["error"];
  }
}

// setup() is deliberately not called. The tray command gets a valid argument, so the missing state
// is the only thing left to fail.
TEST_F(Commands, AMissingStateIsNamedWithTheField) {
  Json r = call("get_pending_quick_note");
  ASSERT_EQ(r["ok"], false);
  EXPECT_EQ(
      r["error"].get<std::string>().rfind("state not managed for field `state` on command `get_pending_quick_note`", 0),
      0u);
  EXPECT_EQ(call("set_tray_enabled", Json{{"enabled", true}})["error"].get<std::string>().rfind(
                "state not managed for field `state` on command `set_tray_enabled`", 0),
            0u);
}

TEST_F(Commands, PendingFlagsAreReadOnceEach) {
  std::vector<std::string> args{"kelpa", "--quick-note", "--capture-screen", "--quick-note"};
  std::vector<char*> argv;
  // The pointers refer to the strings in `args`, which is not changed after this, so they stay
  // valid through the call below.
  for (auto& a : args) argv.push_back(a.data());
  // Replaces the empty arguments recorded in SetUp. --quick-note appears twice yet gives a single
  // true: the second read is already false. Reading one flag leaves the other pending.
  record_process_args(static_cast<int>(argv.size()), argv.data());
  setup(*app_);
  EXPECT_EQ(call("get_pending_quick_note"), ok(true));
  EXPECT_EQ(call("get_pending_quick_note"), ok(false));
  EXPECT_EQ(call("get_pending_capture_screen"), ok(true));
  EXPECT_EQ(call("get_pending_capture_screen"), ok(false));
}

TEST_F(Commands, WindowCountWarningIsOneFlag) {
  setup(*app_);
  EXPECT_EQ(call("has_warned_window_count"), ok(false));
  EXPECT_EQ(call("mark_warned_window_count"), ok(nullptr));
  // Marked from "main" and read from "note-1", so the flag belongs to the app and not to a window.
  EXPECT_EQ(call("has_warned_window_count", Json::object(), "note-1"), ok(true));
}

// The empty label names no window, and this refusal comes although `background` is left out as
// well.
TEST_F(Commands, WindowBoundCommandsNeedAWindow) {
  setup(*app_);
  EXPECT_EQ(call("set_window_background", Json::object(), ""), err("the current webview is not a window"));
}

TEST_F(Commands, TrayIsBuiltHiddenWithTheDefaultMenu) {
  setup(*app_);
  auto& tray = platform_->tray_backend;
  // at() throws if setup() made no tray under this id, so a missing tray is not mistaken for a
  // hidden one.
  EXPECT_FALSE(tray.visible.at(kTrayId));
  const auto& menu = tray.menus.at(kTrayId);
  // An assertion that stops the test, because the lines below index up to 5.
  ASSERT_EQ(menu.size(), 6u);
  EXPECT_EQ(menu[0].id, "quick-note");
  EXPECT_EQ(menu[0].label, "Быстрая заметка");
  EXPECT_EQ(menu[1].id, "capture-screen");
  EXPECT_EQ(menu[1].label, "Сделать скриншот");
  EXPECT_TRUE(menu[2].separator());
  EXPECT_EQ(menu[3].id, "open");
  EXPECT_EQ(menu[3].label, "Открыть Kelpa");
  EXPECT_TRUE(menu[4].separator());
  EXPECT_EQ(menu[5].id, "quit");
  EXPECT_EQ(menu[5].label, "Выход");
}

TEST_F(Commands, TrayCommands) {
  setup(*app_);
  auto& tray = platform_->tray_backend;
  EXPECT_EQ(call("set_tray_enabled", Json{{"enabled", true}}), ok(nullptr));
  // Enabling a tray that is already shown succeeds again instead of failing.
  EXPECT_EQ(call("set_tray_enabled", Json{{"enabled", true}}), ok(nullptr));
  EXPECT_TRUE(tray.visible.at(kTrayId));
  EXPECT_EQ(call("set_tray_menu_labels",
                 Json{{"quickNote", "Quick note"}, {"captureScreen", ""}, {"open", " Open Kelpa "}, {"quit", "Quit"}}),
            ok(nullptr));
  const auto& menu = tray.menus.at(kTrayId);
  EXPECT_EQ(menu[0].label, "Quick note");
  EXPECT_EQ(menu[1].label, "");              // empty labels are accepted
  EXPECT_EQ(menu[3].label, " Open Kelpa ");  // used as they come
  EXPECT_TRUE(tray.visible.at(kTrayId));     // relabelling leaves visibility alone
  // From here exists() is false, so both commands must report a missing tray. `menu` refers into
  // this map and may not be used past this line.
  tray.menus.clear();
  EXPECT_EQ(call("set_tray_enabled", Json{{"enabled", false}}), err("tray icon not found"));
  EXPECT_EQ(
      call("set_tray_menu_labels", Json{{"quickNote", "a"}, {"captureScreen", "b"}, {"open", "c"}, {"quit", "d"}}),
      err("tray icon not found"));
}

TEST_F(Commands, TrayMenuItemsEmitEventsAndOpenShowsTheMainWindow) {
  setup(*app_);
  auto& events = app_->events();
  // The page has to be listening for the events to be delivered to it.
  for (const char* e : {"quick-note", "capture-screen", "app-exit"}) events.listen("main", e);
  auto& tray = platform_->tray_backend;
  // Four ids are sent but only three messages are expected: "unknown" is ignored without an error,
  // and "quit" emits app-exit.
  for (const char* id : {"quick-note", "capture-screen", "quit", "unknown"}) tray.on_menu(id);
  std::vector<std::string> got;
  for (const auto& d : platform_->deliveries) got.push_back(d.message);
  EXPECT_EQ(got, (std::vector<std::string>{R"({"event":"quick-note","payload":null})",
                                           R"({"event":"capture-screen","payload":null})",
                                           R"({"event":"app-exit","payload":null})"}));
  // No pending flag is set by the menu.
  EXPECT_EQ(call("get_pending_quick_note"), ok(false));

  fw::WindowConfig main;
  main.label = "main";
  // Starts hidden, so the visibility check after "open" shows that the menu item revealed it.
  main.visible = false;
  platform_->create_window(main);
  // The cast reaches the fake's focus counter, which the checks below follow from 1 to 3.
  auto* w = dynamic_cast<fwtest::FakeWindow*>(platform_->window("main"));
  tray.on_menu("open");
  EXPECT_TRUE(w->is_visible());
  EXPECT_EQ(w->focus_requests, 1);
  // Only the release of the left button counts. The right button's release and the left button's
  // press leave the counter at 1, and the left release then raises it to 2.
  tray.on_event(fw::TrayEvent{fw::TrayEventKind::Click, fw::MouseButton::Right, fw::ButtonState::Up});
  tray.on_event(fw::TrayEvent{fw::TrayEventKind::Click, fw::MouseButton::Left, fw::ButtonState::Down});
  EXPECT_EQ(w->focus_requests, 1);
  tray.on_event(fw::TrayEvent{fw::TrayEventKind::Click, fw::MouseButton::Left, fw::ButtonState::Up});
  EXPECT_EQ(w->focus_requests, 2);
  EXPECT_EQ(call("show_main_window"), ok(nullptr));
  EXPECT_EQ(w->focus_requests, 3);
}

TEST_F(Commands, ShowMainWindowWithoutOneDoesNothing) { EXPECT_EQ(call("show_main_window"), ok(nullptr)); }

// The two failures are tried in turn on one app: first no icon, then an icon with a tray that
// refuses. The tray's own message must come through unchanged.
TEST_F(Commands, SetupFailsWhenTheTrayCannotBeBuilt) {
  platform_->has_icon = false;
  EXPECT_THROW(setup(*app_), fw::CommandError);
  platform_->has_icon = true;
  platform_->tray_backend.fail_create = true;
  try {
    setup(*app_);
    FAIL() << "setup went on without a tray";
  } catch (const fw::CommandError& e) {
    EXPECT_STREQ(e.what(), "tray service refused");
  }
  // No state is left behind for a tray that was never built, so tray commands would answer that
  // the state is not managed.
  EXPECT_FALSE(app_->states().try_get<TrayState>());
}

TEST_F(Commands, AsynchronousCommandsAnswerOnTheMainThread) {
  // With inline posting off, work posted to the main thread waits until call() pumps the platform,
  // so the answer has to arrive by that route.
  platform_->run_posted_inline = false;
  EXPECT_EQ(call("clear_background_presence"), ok(nullptr));
}

}  // namespace
}  // namespace kelpa
