#include "commands/registration.h"
#include "app/states.h"
#include "desktop/desktop_env.h"
#include "framework/core/app.h"
#include "windows/main_window.h"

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
  t.sync("reveal_window", [](Call& c) -> Json {
    c.window();
    c.app.states().require<WindowRevealState>(c.command(), "state");
    c.args().optional_colour("background");
    not_available(c);
  });
  t.async("set_window_backdrop", [](Call& c) -> Json {
    c.window();
    auto a = c.args();
    a.optional_text("effect");
    a.boolean("dark");
    not_available(c);
  });
  t.sync("set_window_background", [](Call& c) -> Json {
    c.window();
    c.args().optional_colour("background");
    not_available(c);
  });
  t.sync("show_main_window", [](Call& c) -> Json {
    show_main_window(c.app);
    return nullptr;
  });
  t.sync("skip_window_reveal", [](Call& c) -> Json {
    c.window();
    c.app.states().require<WindowRevealState>(c.command(), "state");
    not_available(c);
  });
}

}  // namespace kelpa
