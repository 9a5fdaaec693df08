#include "commands/registration.h"
#include "framework/core/app.h"

namespace kelpa {

using fw::Call;
using fw::Json;

// System-wide shortcuts and the touch-diagnostics log.
void register_shortcut_commands(fw::CommandTable& t) {
  t.sync("apply_global_hotkeys", [](Call& c) -> Json {
    c.args().value("desired");
    not_available(c);
  });
  t.sync("touch_diag_log", [](Call& c) -> Json {
    c.args().text("line");
    not_available(c);
  });
  t.sync("touch_diag_path", [](Call& c) -> Json { not_available(c); });
}

}  // namespace kelpa
