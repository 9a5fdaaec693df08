/*
 * Chooses the shortcut service for the session and hands it to the application as managed state
 * when the framework starts the plugin. A Wayland session, or a failure to open the X11 service,
 * ends in a service that refuses registrations with the stored reason, so users of the state need
 * no special case for a missing backend.
 */
#include "global_hotkeys/desktop_shortcut_service.h"

#include <cstdio>

#include "desktop/desktop_env.h"
#include "framework/core/log.h"

namespace kelpa::hotkeys {
namespace {

class RefusingShortcutService final : public ShortcutService {
 public:
  explicit RefusingShortcutService(std::string reason) : reason_(std::move(reason)) {}
  fw::Result<void> register_hotkey(const ParsedHotkey&, HotkeyHandler) override { return fw::Failure{reason_}; }
  // Nothing can have been registered here, so a release has nothing to undo and succeeds.
  fw::Result<void> unregister_hotkey(const ParsedHotkey&) override { return {}; }

 private:
  std::string reason_;
};

class GlobalShortcutPlugin final : public fw::Service {
 public:
  std::string name() const override { return "global-shortcut"; }
  void register_commands(fw::CommandTable&) override {}
  void start(fw::Application& app) override {
    std::shared_ptr<ShortcutService> service = make_session_shortcut_service(get_session_type());
    app.states().manage<ShortcutService>(std::move(service));
  }
};

}  // namespace

std::unique_ptr<ShortcutService> make_refusing_shortcut_service(std::string reason) {
  return std::make_unique<RefusingShortcutService>(std::move(reason));
}

std::unique_ptr<ShortcutService> make_session_shortcut_service(const std::string& session_type) {
  std::string reason;
  // Wayland is ruled out before the X11 attempt, so that service is not even opened there; other
  // session types do try it.
  if (session_type == "wayland") {
    reason =
        "system-wide shortcuts are not available in a Wayland session; assign a desktop shortcut to the "
        "launch command instead";
  } else if (auto x11 = open_x11_shortcut_service()) {
    return std::move(x11).value();
  } else {
    // The result declared in the condition above is still in scope here and carries the error.
    reason = x11.error();
  }
  fw::log_line("hotkey", "no system-wide shortcuts in this session: " + reason);
  return make_refusing_shortcut_service(reason);
}

std::unique_ptr<fw::Service> make_global_shortcut_service() { return std::make_unique<GlobalShortcutPlugin>(); }

}  // namespace kelpa::hotkeys
