#pragma once
// The system-wide shortcut service: registers key combinations with the desktop so that a press
// anywhere reaches this program. Backends: X11 (x11_shortcut_service.cpp), a refusing one for
// sessions where X grabs are not global (Wayland), and a scriptable fake for tests.
//
// Every operation runs on the main thread. A refusal is a failed result with the service's own
// one-line text; a combination that is already registered (by another program, or by this one) is
// refused with a text that begins with kAlreadyRegistered.
#include <functional>
#include <string>
#include <string_view>

#include "framework/core/result.h"
#include "global_hotkeys/accelerator.h"

namespace kelpa::hotkeys {

inline constexpr std::string_view kAlreadyRegistered = "HotKey already registered";

enum class KeyState { Pressed, Released };

// Called on the main thread, once per press and once per release; a key held down gives one press.
using HotkeyHandler = std::function<void(KeyState)>;

class ShortcutService {
 public:
  virtual ~ShortcutService() = default;

  virtual fw::Result<ParsedHotkey> parse(std::string_view text) const { return parse_accelerator(text); }
  virtual fw::Result<void> register_hotkey(const ParsedHotkey& hotkey, HotkeyHandler handler) = 0;
  virtual fw::Result<void> unregister_hotkey(const ParsedHotkey& hotkey) = 0;
};

// "HotKey already registered: Control+Shift+KeyN"
inline std::string already_registered_text(const ParsedHotkey& hotkey) {
  return std::string(kAlreadyRegistered) + ": " + hotkey.text();
}

}  // namespace kelpa::hotkeys
