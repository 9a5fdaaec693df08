#pragma once
// The program's two system-wide shortcuts (quick note, capture screen) and the one reconciliation
// that brings the service's registrations in line with what the page asks for. The registry
// remembers combinations the service refused to release and retries them at every later call, so a
// refusal never blocks the new state; each refusal comes back as a status message whose prefix
// says what happened:
//   "hotkey_invalid:"         the text does not parse
//   "hotkey_own_conflict:"    both actions want one combination, or the other action holds it
//   "hotkey_occupied:"        another program holds the combination
//   "hotkey_refused:"         the service refused for another reason
//   "hotkey_release_failed:"  a combination could not be released and may still fire
#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/json.h"
#include "global_hotkeys/shortcut_service.h"

namespace kelpa::hotkeys {

// In this order everywhere: quick note first.
enum class HotkeyAction { QuickNote, CaptureScreen };
inline constexpr std::array<HotkeyAction, 2> kHotkeyActions{HotkeyAction::QuickNote, HotkeyAction::CaptureScreen};

// "quick-note" / "capture-screen": also the names of the events a press emits.
const char* wire_name(HotkeyAction action);

// A combination the service refused to release: the program may still hold it.
struct PendingRelease {
  ParsedHotkey shortcut;
  HotkeyAction action;
};

struct RegisteredHotkey {
  std::string text;  // exactly as the page sent it
  ParsedHotkey shortcut;
};

// Process-wide, registered empty by the setup hook; nothing of it is kept on disk. Everything is
// guarded by `mutex`, which apply_global_hotkeys holds for a whole call.
struct GlobalHotkeyRegistry {
  std::mutex mutex;
  std::vector<PendingRelease> pending_releases;  // at most one record per combination
  std::map<HotkeyAction, RegisteredHotkey> registered;
};

// The page's wish: a text per action, or nothing for no shortcut.
struct DesiredGlobalHotkeys {
  std::optional<std::string> quick_note;
  std::optional<std::string> capture_screen;
};

struct HotkeyStatus {
  HotkeyAction action;
  std::optional<std::string> active;  // the text registered after the call
  std::optional<std::string> error;   // one status message

  fw::Json to_json() const;  // {"action", "active", "error"} in this order
  bool operator==(const HotkeyStatus&) const = default;
};

using HotkeyStatuses = std::array<HotkeyStatus, 2>;

// What a press of a registered shortcut does (emit the action's event).
using PressHandler = std::function<void(HotkeyAction)>;

// Locks the registry and reconciles. Never fails: every refusal becomes a status.
HotkeyStatuses apply_global_hotkeys(ShortcutService& service, GlobalHotkeyRegistry& registry,
                                    const DesiredGlobalHotkeys& desired, const PressHandler& on_press);

// The reconciliation itself; the caller holds registry.mutex.
HotkeyStatuses reconcile_global_hotkeys(ShortcutService& service, GlobalHotkeyRegistry& registry,
                                        const DesiredGlobalHotkeys& desired, const PressHandler& on_press);

fw::Json statuses_json(const HotkeyStatuses& statuses);

}  // namespace kelpa::hotkeys
