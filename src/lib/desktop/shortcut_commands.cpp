#include "commands/registration.h"
#include "capture/capture_focus.h"
#include "diagnostics/touch_diag.h"
#include "framework/core/app.h"
#include "global_hotkeys/registry.h"

namespace kelpa {

using fw::Call;
using fw::Json;

namespace {

// `desired`: {quickNote, captureScreen}, each a text or null (a missing key counts as null, other
// keys are ignored), or the same two values as an array of exactly two.
hotkeys::DesiredGlobalHotkeys read_desired(const fw::Args& args) {
  constexpr const char* kKey = "desired";
  const Json& v = args.value(kKey);
  auto text_or_null = [&](const Json* x, const char* name) -> std::optional<std::string> {
    if (!x || x->is_null()) return std::nullopt;
    if (!x->is_string())
      args.fail(kKey, std::string("expected a string or null for ") + name + ", found " + fw::Args::describe(*x));
    return x->get<std::string>();
  };
  if (v.is_object()) {
    auto field = [&](const char* name) -> const Json* {
      auto it = v.find(name);
      return it == v.end() ? nullptr : &*it;
    };
    return {text_or_null(field("quickNote"), "quickNote"), text_or_null(field("captureScreen"), "captureScreen")};
  }
  if (v.is_array()) {
    if (v.size() != 2) {
      args.fail(kKey, "expected an array of two values (quickNote, captureScreen), found " + fw::Args::describe(v));
    }
    return {text_or_null(&v[0], "quickNote"), text_or_null(&v[1], "captureScreen")};
  }
  args.fail(kKey, "expected an object with quickNote and captureScreen, found " + fw::Args::describe(v));
}

// A press of a registered shortcut: its event to every page, payload null; a failed emission is
// dropped.
void on_global_hotkey(fw::Application& app, hotkeys::HotkeyAction action) {
  if (action == hotkeys::HotkeyAction::CaptureScreen) remember_focus_for_capture(app);
  try {
    app.events().emit(hotkeys::wire_name(action), nullptr);
  } catch (...) {
  }
}

Json apply_global_hotkeys(Call& c) {
  auto service = c.app.states().try_get<hotkeys::ShortcutService>();
  if (!service) throw fw::CommandError("the global-shortcut service is not installed");
  auto registry = c.app.states().require<hotkeys::GlobalHotkeyRegistry>(c.command(), "state");
  const hotkeys::DesiredGlobalHotkeys desired = read_desired(c.args());
  fw::Application& app = c.app;
  auto statuses = hotkeys::apply_global_hotkeys(*service, *registry, desired,
                                                [&app](hotkeys::HotkeyAction a) { on_global_hotkey(app, a); });
  return hotkeys::statuses_json(statuses);
}

}  // namespace

// System-wide shortcuts and the touch-diagnostics log.
void register_shortcut_commands(fw::CommandTable& t) {
  t.sync("apply_global_hotkeys", apply_global_hotkeys);
  t.sync("touch_diag_log", [](Call& c) -> Json {
    const std::string line = c.args().text("line");
    init_touch_diag(c.app).log(c.inv.window_label, line);
    return nullptr;
  });
  t.sync("touch_diag_path", [](Call& c) -> Json {
    auto path = init_touch_diag(c.app).path();
    return path ? Json(*path) : Json(nullptr);
  });
}

}  // namespace kelpa
