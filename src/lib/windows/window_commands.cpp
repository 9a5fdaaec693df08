#include "commands/registration.h"
#include "app/states.h"
#include "capture/capture_focus.h"
#include "desktop/desktop_env.h"
#include "framework/core/app.h"
#include "windows/backdrop.h"
#include "windows/main_window.h"
#include "windows/window_reveal.h"

namespace kelpa {

using fw::Call;
using fw::Json;

// Launch flags, windows and their reveal, and the desktop environment query.
void register_window_commands(fw::CommandTable& t) {
  t.sync("get_desktop_environment", [](Call&) -> Json { return get_desktop_environment(); });
  t.sync("get_pending_capture_screen", [](Call& c) -> Json {
    return c.app.states().require<PendingLaunchFlags>(c.command(), "state")->take_capture_screen();
  });
  t.sync("get_pending_quick_note", [](Call& c) -> Json {
    return c.app.states().require<PendingLaunchFlags>(c.command(), "state")->take_quick_note();
  });
  t.sync("has_warned_window_count", [](Call& c) -> Json {
    auto s = c.app.states().require<WindowCountWarning>(c.command(), "state");
    std::lock_guard lock(s->mutex);
    return s->warned;
  });
  t.sync("mark_warned_window_count", [](Call& c) -> Json {
    auto s = c.app.states().require<WindowCountWarning>(c.command(), "state");
    std::lock_guard lock(s->mutex);
    s->warned = true;
    return nullptr;
  });
  t.sync("reveal_window", reveal_window);
  t.async("set_window_backdrop", set_window_backdrop);
  t.sync("set_window_background", set_window_background);
  t.sync("show_main_window", [](Call& c) -> Json {
    // A capture left without a drawing may give the keyboard back to the window that had it when
    // the capture was asked for (a quick note being typed into) instead of to the main window.
    const Json* give_back = c.args().optional_value("giveFocusBack");
    if (give_back && !give_back->is_boolean()) c.args().fail("giveFocusBack", "expected a boolean");
    const std::optional<std::string> owner = take_capture_focus_owner(c.app);
    const bool to_owner = owner && give_back && give_back->get<bool>();
    show_main_window(c.app, !to_owner);
    if (to_owner) focus_window(c.app, *owner);
    return nullptr;
  });
  t.sync("skip_window_reveal", skip_window_reveal);
}

}  // namespace kelpa
