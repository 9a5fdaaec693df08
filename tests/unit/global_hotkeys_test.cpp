// The system-wide shortcut registry against the fake shortcut service: the accelerator parser, the
// reconciliation's cases and error precedence, the command's argument record and press events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app_identifier.h"
#include "app/launch_flags.h"
#include "app/manifest.h"
#include "app/setup.h"
#include "commands/dispatcher.h"
#include "fake_platform.h"
#include "framework/core/app.h"
#include "global_hotkeys/desktop_shortcut_service.h"
#include "global_hotkeys/fake_shortcut_service.h"
#include "global_hotkeys/registry.h"
#include "temp_home.h"

namespace kelpa::hotkeys {

// GoogleTest finds this overload through the namespace of HotkeyStatus, so it stands outside the
// unnamed namespace below. A failed comparison then prints the status as JSON instead of raw
// bytes.
void PrintTo(const HotkeyStatus& status, std::ostream* os) { *os << fw::dump_json(status.to_json()); }

namespace {

using fw::Json;
using Text = std::optional<std::string>;

// Two properties are checked for each row: the canonical text, in which modifiers have a fixed
// order and the key its full name, and equality of the parsed values. "ctrl+shift+n" must give
// "Control+Shift+KeyN" and equal the reference, while "Meta+2" gives "Super+Digit2" and must
// differ from it.
TEST(Accelerator, SpellingsOfOneCombinationParseEqual) {
  struct Case {
    const char* text;
    const char* canonical;
  } cases[] = {
      {"Control+Shift+KeyN", "Control+Shift+KeyN"},
      {"Shift+Control+KeyN", "Control+Shift+KeyN"},  // any modifier order
      {"ctrl+shift+n", "Control+Shift+KeyN"},        // letter case, aliases, a bare letter
      {"CONTROL+SHIFT+keyn", "Control+Shift+KeyN"},
      {"Control+Control+KeyN", "Control+KeyN"},  // a repeated modifier counts once
      {"Alt+Super+Digit2", "Alt+Super+Digit2"},
      {"Meta+2", "Super+Digit2"},
      {"PrintScreen", "PrintScreen"},  // no modifier: the service accepts it
      {"Alt+Pause", "Alt+Pause"},
      {"Control+F24", "Control+F24"},
      {"Control+Alt+NumpadDecimal", "Control+Alt+NumpadDecimal"},
      {"Super+arrowleft", "Super+ArrowLeft"},
      {"Control+Space", "Control+Space"},
  };
  // Turns the parser's result into an optional, so that two parses can be compared directly
  // without unpacking either result first.
  auto hotkey_of = [](std::string_view text) -> std::optional<ParsedHotkey> {
    auto parsed = parse_accelerator(text);
    return parsed ? std::optional(parsed.value()) : std::nullopt;
  };
  // The loop dereferences this value, so the test has to stop here if the plain spelling does not
  // parse.
  const auto reference = hotkey_of("Control+Shift+KeyN");
  ASSERT_TRUE(reference);
  for (const auto& c : cases) {
    auto p = parse_accelerator(c.text);
    ASSERT_TRUE(p.ok()) << c.text << ": " << p.error();
    EXPECT_EQ(p->text(), c.canonical) << c.text;
    // Equality is expected exactly where the canonical column says Control+Shift+KeyN. The first
    // four rows must therefore equal the reference and the other rows must not, which catches a
    // comparison that ignores a modifier or the key.
    EXPECT_EQ(p.value() == *reference, std::string(c.canonical) == "Control+Shift+KeyN") << c.text;
  }
  // One modifier fewer, and below it a neighbouring key with the same modifiers: either difference
  // alone must make the values unequal.
  EXPECT_NE(hotkey_of("Control+KeyN"), reference);
  EXPECT_NE(hotkey_of("Control+Shift+KeyM"), reference);
}

// The whole message is compared, because it reaches the caller after "hotkey_invalid: " in a
// status. In the last row the input holds a real newline, while the raw string expects a backslash
// and an n, so the parser has to escape control characters when it quotes the text.
TEST(Accelerator, RefusalsSayWhatIsWrong) {
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"", R"(invalid hotkey "": it is empty)"},
      {"Control+Shift", R"(invalid hotkey "Control+Shift": no key after the modifiers)"},
      {"Control+", R"(invalid hotkey "Control+": no key after the last "+")"},
      {"Control++KeyN", R"(invalid hotkey "Control++KeyN": empty part before "+")"},
      {"Control+Shift+KeyN ", R"(invalid hotkey "Control+Shift+KeyN ": unknown key "KeyN ")"},  // no trimming
      {"Hyper+KeyN", R"(invalid hotkey "Hyper+KeyN": "Hyper" is not a modifier (Control, Alt, Shift or Super))"},
      {"KeyA+KeyB", R"(invalid hotkey "KeyA+KeyB": "KeyA" is not a modifier (Control, Alt, Shift or Super))"},
      {"Control+Enter", R"(invalid hotkey "Control+Enter": unknown key "Enter")"},
      {"Control+F25", R"(invalid hotkey "Control+F25": unknown key "F25")"},
      {"Control+Я", R"(invalid hotkey "Control+Я": unknown key "Я")"},
      {"Control+\n", R"(invalid hotkey "Control+\n": unknown key "\n")"},  // one line, always
  };
  for (const auto& c : cases) {
    auto p = parse_accelerator(c.text);
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_EQ(p.error(), c.error);
  }
  // A long text is cut in the message.
  auto long_text = parse_accelerator("Control+" + std::string(500, 'x'));
  // The input is 508 bytes long, 8 for "Control+" and 500 for the key, so a message that quoted it
  // in full even once would break the limit of 200.
  EXPECT_LT(long_text.error().size(), 200u);
}

// --- the reconciliation ------------------------------------------------------------------------

constexpr const char* N = "Control+Shift+KeyN";
// Like N and K, this is the canonical spelling. The same constants serve as the wish, as the
// expected active text and as keys in the fake's tables of foreign and refused combinations, so
// they must match what the registry passes to the service.
constexpr const char* M = "Control+Shift+KeyM";
constexpr const char* K = "Control+Alt+KeyK";

// The expected status of one action. An empty optional stands for the null that the page receives.
struct Expect {
  // The text as the caller spelled it, not the canonical form: after the wish "shift+ctrl+n" it is
  // "shift+ctrl+n", although the service still holds Control+Shift+KeyN.
  Text active;
  // A code, a colon and the detail. It can stand beside an active text, for example when the new
  // combination works but the release of the old one was refused.
  Text error;
};

// One call: an optional change to the fake first, the wish, then what the call answers and which
// service calls it made.
struct Step {
  // An empty function changes nothing. What a step sets in the fake stays in force for the later
  // steps of its scenario until another step undoes it.
  std::function<void(FakeShortcutService&)> before;
  // An empty optional asks for no shortcut, which releases the one the action holds.
  Text quick, capture;
  Expect q, c;
  // Compared with its order. An empty list states that the call was settled without the service,
  // as when the wish is unchanged or its text does not parse.
  std::vector<std::string> calls;
};

// The steps share one service and one registry, so each starts from what the steps before it left
// behind. Inserting or removing a step changes the expectations of those that follow.
struct Scenario {
  const char* name;
  std::vector<Step> steps;
  // Includes combinations whose release was refused: the service still holds them although no
  // action reports them as active.
  std::set<std::string> held_at_end;  // what the program holds with the service afterwards
  // Canonical texts of the refused releases still waiting for a retry, in the order in which the
  // registry records them.
  std::vector<std::string> pending_at_end;
};

// The service's own refusal text. The registry puts a different code before it depending on who
// holds the combination: another program, the other action, or a release that was refused earlier.
std::string already(const char* text) { return std::string("HotKey already registered: ") + text; }

// The expected calls fix the order of work. Releases refused earlier are retried first. A new
// combination is registered before the old one is released, so a refusal leaves the old shortcut
// working. When the actions exchange combinations, both are released before either is registered,
// since each would otherwise find its target still held by the other.
TEST(Reconcile, CasesAndErrorPrecedence) {
  // The returned function runs long after this helper has ended, so it captures by value. The
  // captured pointers refer to constants and literals, which outlive it.
  auto release_refused = [](const char* text, const char* why) {
    return [=](FakeShortcutService& s) { s.refuse_release[text] = why; };
  };
  // Lifts the refusal in the fake without touching the registry. The pending record goes away at
  // the next call, when the retry succeeds.
  auto release_works = [](const char* text) { return [=](FakeShortcutService& s) { s.refuse_release.erase(text); }; };

  // A step reads: change to the fake, quick note's wish, capture's wish, quick note's active text
  // and error, capture's active text and error, service calls. After the steps come the held set
  // and the pending list. In the occupied scenario quick note holds N and asks for K: the register
  // call fails, no unregister follows, and the status keeps N beside the error. Once the other
  // program lets go, the same wish registers K and then releases N.
  const std::vector<Scenario> scenarios = {
      {"a fresh start registers quick note only",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}}},
       {N},
       {}},
      {"the same wish again changes nothing; another spelling becomes the active text",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {{}, N, {}, {N, {}}, {{}, {}}, {}},
        {{}, "shift+ctrl+n", {}, {"shift+ctrl+n", {}}, {{}, {}}, {}}},
       {N},
       {}},
      {"both want one combination on a fresh start: quick note wins",
       {{{}, N, N, {N, {}}, {{}, std::string("hotkey_own_conflict: ") + N}, {"register Control+Shift+KeyN"}}},
       {N},
       {}},
      {"both want the combination capture holds: capture keeps it, quick keeps its own",
       {{{}, M, N, {M, {}}, {N, {}}, {"register Control+Shift+KeyM", "register Control+Shift+KeyN"}},
        {{}, "control+shift+n", N, {M, "hotkey_own_conflict: control+shift+n"}, {N, {}}, {}}},
       {M, N},
       {}},
      {"exchanging the two combinations takes one call",
       {{{}, N, M, {N, {}}, {M, {}}, {"register Control+Shift+KeyN", "register Control+Shift+KeyM"}},
        {{},
         M,
         N,
         {M, {}},
         {N, {}},
         {"unregister Control+Shift+KeyN", "unregister Control+Shift+KeyM", "register Control+Shift+KeyM",
          "register Control+Shift+KeyN"}}},
       {M, N},
       {}},
      {"a combination another program holds; it works once that program lets go",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {[](auto& s) { s.foreign.insert(K); },
         K,
         {},
         {N, "hotkey_occupied: " + already(K)},
         {{}, {}},
         {"register Control+Alt+KeyK"}},
        {[](auto& s) { s.foreign.clear(); },
         K,
         {},
         {K, {}},
         {{}, {}},
         {"register Control+Alt+KeyK", "unregister Control+Shift+KeyN"}}},
       {K},
       {}},
      {"occupied with nothing before: active stays null",
       {{[](auto& s) { s.foreign.insert(K); },
         {},
         K,
         {{}, {}},
         {{}, "hotkey_occupied: " + already(K)},
         {"register Control+Alt+KeyK"}}},
       {},
       {}},
      {"an unparsable text keeps the previous registration",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {{},
         "Control+Shift+Nope",
         {},
         {N, R"(hotkey_invalid: invalid hotkey "Control+Shift+Nope": unknown key "Nope")"},
         {{}, {}},
         {}}},
       {N},
       {}},
      {"any other refusal of the service",
       {{[](auto& s) { s.refuse_register["Pause"] = "the desktop keeps Pause"; },
         "Pause",
         {},
         {{}, "hotkey_refused: the desktop keeps Pause"},
         {{}, {}},
         {"register Pause"}}},
       {},
       {}},
      {"the other action holds what the service refuses: own conflict with the service's text",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {{},
         "bad",
         N,
         {N, R"(hotkey_invalid: invalid hotkey "bad": unknown key "bad")"},
         {{}, "hotkey_own_conflict: " + already(N)},
         {"register Control+Shift+KeyN"}}},
       {N},
       {}},
      {"a refused release is reported, retried at every call, and forgotten once it succeeds",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {release_refused(N, "N is stuck"),
         M,
         {},
         {M, "hotkey_release_failed: N is stuck"},
         {{}, {}},
         {"register Control+Shift+KeyM", "unregister Control+Shift+KeyN"}},
        {{}, M, {}, {M, "hotkey_release_failed: N is stuck"}, {{}, {}}, {"unregister Control+Shift+KeyN"}},
        {release_works(N), M, {}, {M, {}}, {{}, {}}, {"unregister Control+Shift+KeyN"}},
        {{}, M, {}, {M, {}}, {{}, {}}, {}}},
       {M},
       {}},
      {"registering a combination whose release was refused reports the release, not another program",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {release_refused(N, "N is stuck"),
         {},
         {},
         {{}, "hotkey_release_failed: N is stuck"},
         {{}, {}},
         {"unregister Control+Shift+KeyN"}},
        {{},
         N,
         {},
         {{}, "hotkey_release_failed: " + already(N)},
         {{}, {}},
         {"unregister Control+Shift+KeyN", "register Control+Shift+KeyN"}},
        // once the retry succeeds the combination registers again and the record is gone
        {release_works(N), N, {}, {N, {}}, {{}, {}}, {"unregister Control+Shift+KeyN", "register Control+Shift+KeyN"}}},
       {N},
       {}},
      {"a refused move: the mover warns, the other reports the held combination as a release problem",
       {{{}, N, M, {N, {}}, {M, {}}, {"register Control+Shift+KeyN", "register Control+Shift+KeyM"}},
        {release_refused(N, "N is stuck"),
         M,
         N,
         {M, "hotkey_release_failed: N is stuck"},
         {{}, "hotkey_release_failed: " + already(N)},
         {"unregister Control+Shift+KeyN", "unregister Control+Shift+KeyM", "register Control+Shift+KeyM",
          "register Control+Shift+KeyN"}}},
       {M, N},
       {N}},
      {"the step's own error wins over a retry error; the first retry failure per action wins",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {release_refused(N, "N is stuck"),
         M,
         {},
         {M, "hotkey_release_failed: N is stuck"},
         {{}, {}},
         {"register Control+Shift+KeyM", "unregister Control+Shift+KeyN"}},
        {release_refused(M, "M is stuck"),
         K,
         {},
         {K, "hotkey_release_failed: M is stuck"},
         {{}, {}},
         {"unregister Control+Shift+KeyN", "register Control+Alt+KeyK", "unregister Control+Shift+KeyM"}},
        {{},
         K,
         {},
         {K, "hotkey_release_failed: N is stuck"},
         {{}, {}},
         {"unregister Control+Shift+KeyN", "unregister Control+Shift+KeyM"}},
        {[](auto& s) { s.foreign.insert("Control+KeyJ"); },
         "Control+KeyJ",
         {},
         {K, "hotkey_occupied: HotKey already registered: Control+KeyJ"},
         {{}, {}},
         {"unregister Control+Shift+KeyN", "unregister Control+Shift+KeyM", "register Control+KeyJ"}}},
       {K, N, M},
       {N, M}},
      {"a retry error belongs to the action whose release failed",
       {{{}, N, {}, {N, {}}, {{}, {}}, {"register Control+Shift+KeyN"}},
        {release_refused(N, "N is stuck"),
         {},
         M,
         {{}, "hotkey_release_failed: N is stuck"},
         {M, {}},
         {"unregister Control+Shift+KeyN", "register Control+Shift+KeyM"}},
        {{}, {}, M, {{}, "hotkey_release_failed: N is stuck"}, {M, {}}, {"unregister Control+Shift+KeyN"}},
        // capture asks for the stuck combination: the service still holds it, so capture hears of
        // the release problem and quick's record stays
        {{},
         {},
         N,
         {{}, "hotkey_release_failed: N is stuck"},
         {M, "hotkey_release_failed: " + already(N)},
         {"unregister Control+Shift+KeyN", "register Control+Shift+KeyN"}}},
       {N, M},
       {N}},
      {"a retry error is dropped once its record is gone, even when this call's retry failed",
       {{{}, {}, N, {{}, {}}, {N, {}}, {"register Control+Shift+KeyN"}},
        {release_refused(N, "N is stuck"),
         {},
         M,
         {{}, {}},
         {M, "hotkey_release_failed: N is stuck"},
         {"register Control+Shift+KeyM", "unregister Control+Shift+KeyN"}},
        // the release is still refused, but the combination is free: quick note takes it, which
        // clears capture's record before capture's status is made
        {[](auto& s) { s.drop(N); },
         N,
         M,
         {N, {}},
         {M, {}},
         {"unregister Control+Shift+KeyN", "register Control+Shift+KeyN"}}},
       {M, N},
       {}},
      {"null for both releases both",
       {{{}, N, M, {N, {}}, {M, {}}, {"register Control+Shift+KeyN", "register Control+Shift+KeyM"}},
        {{}, {}, {}, {{}, {}}, {{}, {}}, {"unregister Control+Shift+KeyN", "unregister Control+Shift+KeyM"}}},
       {},
       {}},
  };

  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    // Created anew for each scenario, so that no registration, refusal or pending release leaks
    // into the next row.
    FakeShortcutService service;
    GlobalHotkeyRegistry registry;
    for (std::size_t i = 0; i < sc.steps.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i + 1));
      const Step& step = sc.steps[i];
      if (step.before) step.before(service);
      // Cleared after the change to the fake and just before the call, so the log compared below
      // belongs to this step alone.
      service.calls.clear();
      ::testing::internal::CaptureStderr();
      // Refused releases also print a line on standard error. It is captured and dropped here to
      // keep the test output readable; the next test checks its wording. The handler is empty
      // because these scenarios press nothing.
      HotkeyStatuses got = apply_global_hotkeys(service, registry, {step.quick, step.capture}, {});
      ::testing::internal::GetCapturedStderr();
      // Index 0 is quick note and index 1 is capture, whatever was wished. The error column also
      // pins the precedence: with N and M both stuck, an unchanged wish for K reports N, the first
      // failed retry, while a wish for an occupied combination reports "hotkey_occupied" and
      // leaves the retry failures unmentioned.
      EXPECT_EQ(got[0], (HotkeyStatus{HotkeyAction::QuickNote, step.q.active, step.q.error}));
      EXPECT_EQ(got[1], (HotkeyStatus{HotkeyAction::CaptureScreen, step.c.active, step.c.error}));
      EXPECT_EQ(service.calls, step.calls);
    }
    std::set<std::string> held_expected(sc.held_at_end.begin(), sc.held_at_end.end());
    // The statuses cannot show a leaked registration, so the service is asked directly. In the
    // scenario that ends with N and M stuck it holds three combinations while a single one is
    // active.
    EXPECT_EQ(service.held(), held_expected);
    std::vector<std::string> pending;
    for (const auto& p : registry.pending_releases) pending.push_back(p.shortcut.text());
    EXPECT_EQ(pending, sc.pending_at_end);
  }
}

// The first call gives N to quick note and M to capture. The exchange then fails to release N,
// which prints the line naming quick-note, and the following call retries that release before
// anything else, which prints the second line. Capture's failed attempt to register N shows up in
// its status but prints nothing.
TEST(Reconcile, RefusedReleasesAreReportedOnStandardError) {
  FakeShortcutService service;
  GlobalHotkeyRegistry registry;
  (void)apply_global_hotkeys(service, registry, {N, M}, {});
  service.refuse_release[N] = "N is stuck";
  ::testing::internal::CaptureStderr();
  (void)apply_global_hotkeys(service, registry, {M, N}, {});   // a move that fails
  (void)apply_global_hotkeys(service, registry, {M, {}}, {});  // its retry fails again
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[hotkey] failed to release quick-note for a move: N is stuck\n"
            "[hotkey] retry of a refused release failed again: N is stuck\n");
}

// After the exchange N belongs to capture, so the second press of N must report CaptureScreen. A
// handler left over from the first registration would report QuickNote instead.
TEST(Reconcile, APressEmitsTheActionOfTheCurrentRegistration) {
  FakeShortcutService service;
  GlobalHotkeyRegistry registry;
  std::vector<HotkeyAction> pressed;
  // Holds a reference to the local vector, so presses may be simulated only while that vector is
  // alive.
  PressHandler on_press = [&](HotkeyAction a) { pressed.push_back(a); };
  (void)apply_global_hotkeys(service, registry, {N, M}, on_press);
  EXPECT_TRUE(service.press(N));
  EXPECT_TRUE(service.press(M));
  (void)apply_global_hotkeys(service, registry, {M, N}, on_press);
  EXPECT_TRUE(service.press(N));
  EXPECT_EQ(pressed, (std::vector<HotkeyAction>{HotkeyAction::QuickNote, HotkeyAction::CaptureScreen,
                                                HotkeyAction::CaptureScreen}));
  (void)apply_global_hotkeys(service, registry, {{}, {}}, on_press);
  // With both wishes null the combination has been released, so the press finds no registration to
  // call.
  EXPECT_FALSE(service.press(N));
}

// The second wish shows that parsing comes before the service: "Nope" is reported as invalid
// although this service would have refused a well-formed combination too.
TEST(Reconcile, AWaylandSessionRefusesEveryRegistration) {
  auto service = make_session_shortcut_service("wayland");
  GlobalHotkeyRegistry registry;
  ::testing::internal::CaptureStderr();
  HotkeyStatuses got = apply_global_hotkeys(*service, registry, {N, "Nope"}, {});
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(got[0].error);
  // A search from position 0 that must return 0 is a prefix test; the rest of the message is left
  // open.
  EXPECT_EQ(got[0].error->rfind("hotkey_refused: system-wide shortcuts are not available in a Wayland session", 0), 0u)
      << *got[0].error;
  EXPECT_EQ(got[0].active, std::nullopt);
  EXPECT_EQ(got[1].error, R"(hotkey_invalid: invalid hotkey "Nope": unknown key "Nope")");
  // A refused registration must leave no entry, or a later call would take the combination for one
  // it already holds.
  EXPECT_TRUE(registry.registered.empty());
}

// --- the command -------------------------------------------------------------------------------

class NoTray : public fw::Tray {
 public:
  void create(fw::TrayIconSpec spec) override {
    // Thrown before the id is stored, so an icon whose creation failed does not count as existing.
    if (fail) throw fw::CommandError("tray service refused");
    ids.insert(spec.id);
  }
  bool exists(const std::string& id) const override { return ids.count(id) != 0; }
  void set_visible(const std::string&, bool) override {}
  void set_menu(const std::string&, std::vector<fw::TrayMenuItem>) override {}
  bool fail = false;
  std::set<std::string> ids;
};

class TrayPlatform : public fwtest::FakePlatform {
 public:
  // The platform keeps ownership; the pointer is valid as long as the platform is.
  fw::Tray* tray() override { return &tray_backend; }
  std::optional<fw::IconImage> window_icon() override { return fw::IconImage{1, 1, std::string(4, '\xff')}; }
  NoTray tray_backend;
};

// Runs the command through the application's message entry with the real manifest and handler, on
// a fake platform and shortcut service. The fixture leaves setup() to the tests, because two of
// them check what holds before it has succeeded.
class ApplyCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    record_app_identifier(kAppIdentifier);
    record_process_args(0, nullptr);
    auto platform = std::make_unique<TrayPlatform>();
    // Taken before the platform is moved into the application, which owns it from then on. The raw
    // pointer is valid while app_ lives.
    platform_ = platform.get();
    platform_->run_posted_inline = true;
    service_ = std::make_shared<FakeShortcutService>();
    fw::AppBuilder builder(build_manifest(), fw::AssetTable{});
    // Managed under the interface type, while the fixture keeps its own reference to the fake in
    // order to press shortcuts and read the call log.
    builder.invoke_handler(invoke_handler).manage<ShortcutService>(service_);
    app_ = builder.build(std::move(platform));
  }

  // Sends one request as the page "main" and returns the reply without its id, so that tests can
  // compare the rest as a whole.
  Json call(const Json& args) {
    Json request{{"id", 1}, {"cmd", "apply_global_hotkeys"}, {"args", args}};
    std::optional<Json> reply;
    // The reply must have arrived when this returns, since the checks below follow without running
    // an event loop.
    app_->handle_message("main", fw::dump_json(request), [&](std::string text) { reply = Json::parse(text); });
    EXPECT_TRUE(reply.has_value());
    // The expectation above does not end the function, so this return keeps an empty optional from
    // being dereferenced.
    if (!reply) return nullptr;
    reply->erase("id");
    return *reply;
  }

  // Declared first, so the temporary home exists before SetUp builds the application and is
  // removed after the application is gone.
  testing::TempHome home_;
  TrayPlatform* platform_ = nullptr;
  std::shared_ptr<FakeShortcutService> service_;
  std::unique_ptr<fw::Application> app_;
};

// The unknown key "other" must be ignored rather than refused. Comparing the dumped text also
// fixes the order of the fields within each status.
TEST_F(ApplyCommand, AnswersTwoStatusesInOrder) {
  setup(*app_);
  Json r = call(Json{{"desired", {{"quickNote", N}, {"captureScreen", nullptr}, {"other", 1}}}});
  EXPECT_EQ(fw::dump_json(r),
            R"({"ok":true,"value":[{"action":"quick-note","active":"Control+Shift+KeyN","error":null},)"
            R"({"action":"capture-screen","active":null,"error":null}]})");
}

TEST_F(ApplyCommand, ReadsTheDesiredRecord) {
  setup(*app_);
  struct Case {
    const char* args;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {R"({"desired": {}})", nullptr},  // missing keys count as null
      {R"({"desired": {"captureScreen": "Control+Shift+KeyM"}})", nullptr},
      {R"({"desired": ["Control+Shift+KeyN", null]})", nullptr},
      {R"({})",
       "invalid args `desired` for command `apply_global_hotkeys`: command apply_global_hotkeys missing required key "
       "desired"},
      {R"({"desired": null})",
       "invalid args `desired` for command `apply_global_hotkeys`: expected a value, found null"},
      {R"({"desired": "Control+Shift+KeyN"})",
       "invalid args `desired` for command `apply_global_hotkeys`: expected an object with quickNote and "
       "captureScreen, "
       "found string \"Control+Shift+KeyN\""},
      {R"({"desired": ["Control+Shift+KeyN"]})",
       "invalid args `desired` for command `apply_global_hotkeys`: expected an array of two values (quickNote, "
       "captureScreen), found an array of 1 values"},
      {R"({"desired": [null, null, null]})",
       "invalid args `desired` for command `apply_global_hotkeys`: expected an array of two values (quickNote, "
       "captureScreen), found an array of 3 values"},
      {R"({"desired": {"quickNote": 5}})",
       "invalid args `desired` for command `apply_global_hotkeys`: expected a string or null for quickNote, found "
       "integer 5"},
      {R"({"desired": [null, false]})",
       "invalid args `desired` for command `apply_global_hotkeys`: expected a string or null for captureScreen, found "
       "boolean false"},
  };
  // The rows share one application, and the accepted ones leave registrations behind: after the
  // third row quick note holds Control+Shift+KeyN while the refused rows run.
  for (const auto& c : cases) {
    service_->calls.clear();
    Json r = call(Json::parse(c.args));
    if (c.error) {
      EXPECT_EQ(r, (Json{{"ok", false}, {"error", c.error}})) << c.args;
      // Arguments are checked in full before the registry acts. If a bad quickNote were read as
      // null, the combination held since the third row would be released and an unregister call
      // would appear here.
      EXPECT_TRUE(service_->calls.empty()) << c.args << ": the registry was not touched";
    } else {
      EXPECT_EQ(r["ok"], true) << c.args << " " << r;
    }
  }
}

// The arguments are valid, so the error can come only from the registry state that setup() has not
// yet added.
TEST_F(ApplyCommand, NeedsTheRegistryFromSetup) {
  Json r = call(Json{{"desired", Json::object()}});
  ASSERT_EQ(r["ok"], false);
  EXPECT_EQ(
      r["error"].get<std::string>().rfind("state not managed for field `state` on command `apply_global_hotkeys`", 0),
      0u);
}

// The first setup() stops at the tray and must leave no registry behind, so the command stays
// unavailable. Repeating it on the same application must then succeed, and it registers no
// shortcut by itself: the registry starts empty until a page sends its wishes.
TEST_F(ApplyCommand, TheRegistryComesOnlyAfterTheTray) {
  platform_->tray_backend.fail = true;
  EXPECT_THROW(setup(*app_), fw::CommandError);
  EXPECT_FALSE(app_->states().try_get<GlobalHotkeyRegistry>());
  platform_->tray_backend.fail = false;
  setup(*app_);
  auto registry = app_->states().try_get<GlobalHotkeyRegistry>();
  ASSERT_TRUE(registry);
  EXPECT_TRUE(registry->registered.empty());
  EXPECT_TRUE(registry->pending_releases.empty());
}

// Each page listens to one event, so two presses must give exactly two deliveries, each to the
// page that asked for it. A broadcast to both pages would give four.
TEST_F(ApplyCommand, APressReachesListeningPagesOnce) {
  setup(*app_);
  app_->events().listen("main", "quick-note");
  app_->events().listen("note-1", "capture-screen");
  ASSERT_EQ(call(Json{{"desired", {{"quickNote", N}, {"captureScreen", M}}}})["ok"], true);
  // Drops whatever setup and the command delivered, so that the count below covers the presses
  // alone.
  platform_->deliveries.clear();
  EXPECT_TRUE(service_->press(N));
  EXPECT_TRUE(service_->press(M));
  ASSERT_EQ(platform_->deliveries.size(), 2u);
  EXPECT_EQ(platform_->deliveries[0].label, "main");
  EXPECT_EQ(platform_->deliveries[0].message, R"({"event":"quick-note","payload":null})");
  EXPECT_EQ(platform_->deliveries[1].label, "note-1");
  EXPECT_EQ(platform_->deliveries[1].message, R"({"event":"capture-screen","payload":null})");
}

}  // namespace
}  // namespace kelpa::hotkeys
