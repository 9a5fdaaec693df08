/*
 * Brings the combinations held at the shortcut service in line with what the two actions want and
 * reports the outcome for each action. apply_global_hotkeys takes the registry's lock and runs
 * reconcile_global_hotkeys, which works in ordered steps: old releases, wishes, conflicts, moves,
 * then registrations. The registry remembers between calls what each action holds and which
 * releases the service refused. A refusal does not stop the run; it becomes an error text in that
 * action's status.
 */
#include "global_hotkeys/registry.h"
#include "framework/core/log.h"

#include <algorithm>
#include <cstdio>

namespace kelpa::hotkeys {
namespace {

constexpr const char* kInvalid = "hotkey_invalid:";
constexpr const char* kOwnConflict = "hotkey_own_conflict:";
constexpr const char* kOccupied = "hotkey_occupied:";
constexpr const char* kRefused = "hotkey_refused:";
constexpr const char* kReleaseFailed = "hotkey_release_failed:";

// The prefix tells the kind of failure and the detail follows it, as in "hotkey_own_conflict:
// Control+KeyN".
std::string message(const char* prefix, const std::string& detail) { return std::string(prefix) + " " + detail; }

HotkeyAction other(HotkeyAction a) {
  return a == HotkeyAction::QuickNote ? HotkeyAction::CaptureScreen : HotkeyAction::QuickNote;
}

void log_line(const std::string& line) { fw::log_line("hotkey", line); }

// What one action should have during one call.
struct DesiredHotkey {
  enum Kind { Off, Parsed, Error } kind = Off;
  std::string text;       // Parsed: as sent
  ParsedHotkey shortcut;  // Parsed
  std::string error;      // Error: the finished status message

  // Compares the parsed values, so "Ctrl+N" and "Control+KeyN" count as the same wish.
  bool parsed_as(const ParsedHotkey& s) const { return kind == Parsed && shortcut == s; }
};

// Keeps one entry for each combination; a repeated refusal only changes the action that will
// report it.
void add_pending_release(GlobalHotkeyRegistry& r, const ParsedHotkey& shortcut, HotkeyAction action) {
  for (auto& p : r.pending_releases) {
    if (p.shortcut == shortcut) {
      p.action = action;
      return;
    }
  }
  r.pending_releases.push_back({shortcut, action});
}

// The handler carries its action and a copy of the callback, so a combination that passes to the
// other action must be registered anew. Key releases and an empty callback are ignored.
HotkeyHandler handler_for(HotkeyAction action, const PressHandler& on_press) {
  return [action, on_press](KeyState state) {
    if (state == KeyState::Pressed && on_press) on_press(action);
  };
}

}  // namespace

const char* wire_name(HotkeyAction action) {
  return action == HotkeyAction::QuickNote ? "quick-note" : "capture-screen";
}

// Both fields can be set at once: an action whose new wish failed still shows its old combination
// as active beside the error.
fw::Json HotkeyStatus::to_json() const {
  fw::Json j = fw::Json::object();
  j["action"] = wire_name(action);
  j["active"] = active ? fw::Json(*active) : fw::Json(nullptr);
  j["error"] = error ? fw::Json(*error) : fw::Json(nullptr);
  return j;
}

fw::Json statuses_json(const HotkeyStatuses& statuses) {
  fw::Json out = fw::Json::array();
  for (const auto& s : statuses) out.push_back(s.to_json());
  return out;
}

HotkeyStatuses apply_global_hotkeys(ShortcutService& service, GlobalHotkeyRegistry& registry,
                                    const DesiredGlobalHotkeys& desired, const PressHandler& on_press) {
  // An earlier call that failed half-way released the lock while unwinding; this call goes on
  // with whatever state it left.
  std::lock_guard lock(registry.mutex);
  return reconcile_global_hotkeys(service, registry, desired, on_press);
}

// Takes no lock itself, so the caller must hold the registry's mutex if others can reach the
// registry, as apply_global_hotkeys does.
HotkeyStatuses reconcile_global_hotkeys(ShortcutService& service, GlobalHotkeyRegistry& registry,
                                        const DesiredGlobalHotkeys& desired, const PressHandler& on_press) {
  std::map<HotkeyAction, std::string> retry_errors, move_errors;
  std::map<HotkeyAction, DesiredHotkey> wanted;

  // 1. Retry the releases the service refused before. The first failure per action is kept.
  for (auto it = registry.pending_releases.begin(); it != registry.pending_releases.end();) {
    if (auto released = service.unregister_hotkey(it->shortcut); !released) {
      log_line("retry of a refused release failed again: " + released.error());
      retry_errors.emplace(it->action, message(kReleaseFailed, released.error()));
      ++it;
    } else {
      // On success erase returns the next entry, so the iterator advances in just one of the two
      // branches.
      it = registry.pending_releases.erase(it);
    }
  }

  // 2. Read the wishes; the text is used exactly as sent.
  for (HotkeyAction a : kHotkeyActions) {
    const auto& text = a == HotkeyAction::QuickNote ? desired.quick_note : desired.capture_screen;
    DesiredHotkey d;
    // Without a text the wish stays Off, which releases the combination in step 5.
    if (text) {
      auto parsed = service.parse(*text);
      if (parsed) {
        d.kind = DesiredHotkey::Parsed;
        d.text = *text;
        d.shortcut = parsed.value();
      } else {
        d.kind = DesiredHotkey::Error;
        d.error = message(kInvalid, parsed.error());
      }
    }
    wanted[a] = std::move(d);
  }

  // 3. Both want one combination: the action that already holds it keeps it; on a fresh start
  //    quick note wins.
  {
    DesiredHotkey& quick = wanted[HotkeyAction::QuickNote];
    DesiredHotkey& capture = wanted[HotkeyAction::CaptureScreen];
    if (quick.kind == DesiredHotkey::Parsed && capture.parsed_as(quick.shortcut)) {
      auto held = registry.registered.find(HotkeyAction::CaptureScreen);
      // If capture already holds Control+KeyN and both want it, quick note loses; if capture holds
      // something else or nothing, capture loses.
      const bool capture_holds = held != registry.registered.end() && held->second.shortcut == quick.shortcut;
      DesiredHotkey& loser = capture_holds ? quick : capture;
      // The loser becomes an Error, not Off, so it keeps any other combination it holds.
      loser.kind = DesiredHotkey::Error;
      loser.error = message(kOwnConflict, loser.text);
    }
  }

  // 4. Moves: an action gives up its combination first when the other action wants it, so the two
  //    can exchange combinations in one call.
  for (HotkeyAction a : kHotkeyActions) {
    auto current = registry.registered.find(a);
    if (current == registry.registered.end()) continue;
    const ParsedHotkey held = current->second.shortcut;
    const DesiredHotkey& mine = wanted[a];
    // An action whose own wish is in error keeps its combination, even when the other action wants
    // it; the other's attempt in step 5 then meets a combination that is still held.
    if (!wanted[other(a)].parsed_as(held) || mine.kind == DesiredHotkey::Error || mine.parsed_as(held)) continue;
    if (auto released = service.unregister_hotkey(held); !released) {
      log_line(std::string("failed to release ") + wire_name(a) + " for a move: " + released.error());
      move_errors[a] = message(kReleaseFailed, released.error());
      add_pending_release(registry, held, a);
    }
    // The entry goes even when the release was refused. The combination is then tracked in
    // pending_releases, and step 1 of the next call tries it again.
    registry.registered.erase(a);
  }

  // 5. Apply, quick note first.
  HotkeyStatuses statuses{HotkeyStatus{HotkeyAction::QuickNote, {}, {}},
                          HotkeyStatus{HotkeyAction::CaptureScreen, {}, {}}};
  for (std::size_t i = 0; i < kHotkeyActions.size(); ++i) {
    const HotkeyAction a = kHotkeyActions[i];
    // Statuses pair with actions by position, so the list above must keep the order of
    // kHotkeyActions.
    HotkeyStatus& status = statuses[i];
    const DesiredHotkey& d = wanted[a];
    auto current = registry.registered.find(a);
    const bool has_current = current != registry.registered.end();
    std::optional<std::string> step_error;

    switch (d.kind) {
      case DesiredHotkey::Parsed: {
        // Only the spelling can differ here, so the text is updated without a call to the service
        // and the shortcut is never briefly free.
        if (has_current && current->second.shortcut == d.shortcut) {
          current->second.text = d.text;
          status.active = d.text;
          break;
        }
        // The new combination is registered before the old one is released, so a refusal leaves
        // the old one working.
        if (auto registered = service.register_hotkey(d.shortcut, handler_for(a, on_press)); !registered) {
          const std::string& e = registered.error();
          std::string msg;
          // A search limited to position 0 tests for a prefix. That text alone does not say who
          // holds the combination, so the registry is asked first: the other action, then a
          // refused release, and failing both, a holder outside this registry.
          if (e.rfind(kAlreadyRegistered, 0) == 0) {
            const bool own = std::any_of(registry.registered.begin(), registry.registered.end(),
                                         [&](const auto& kv) { return kv.second.shortcut == d.shortcut; });
            const bool pending = std::any_of(registry.pending_releases.begin(), registry.pending_releases.end(),
                                             [&](const PendingRelease& p) { return p.shortcut == d.shortcut; });
            msg = message(own ? kOwnConflict : pending ? kReleaseFailed : kOccupied, e);
          } else {
            msg = message(kRefused, e);
          }
          step_error = std::move(msg);
          if (has_current) status.active = current->second.text;
          break;
        }
        if (has_current) {
          // The new combination is already active here, so a refused release is reported beside it
          // and does not undo the change.
          if (auto released = service.unregister_hotkey(current->second.shortcut); !released) {
            add_pending_release(registry, current->second.shortcut, a);
            step_error = message(kReleaseFailed, released.error());
          }
        }
        // The service has just accepted this combination, so an old pending release of it is out
        // of date. Left in the list, it would make the next call release the new registration.
        std::erase_if(registry.pending_releases, [&](const PendingRelease& p) { return p.shortcut == d.shortcut; });
        registry.registered[a] = RegisteredHotkey{d.text, d.shortcut};
        status.active = d.text;
        break;
      }
      case DesiredHotkey::Error:
        // A wish that cannot be used does not take away what the action already has.
        if (has_current) status.active = current->second.text;
        step_error = d.error;
        break;
      case DesiredHotkey::Off:
        if (has_current) {
          if (auto released = service.unregister_hotkey(current->second.shortcut); !released) {
            add_pending_release(registry, current->second.shortcut, a);
            step_error = message(kReleaseFailed, released.error());
          }
          // The entry is erased last because the release and the pending record above still read
          // the combination through this iterator.
          registry.registered.erase(current);
        }
        break;
    }

    // One error is shown for each action: a failure of this step comes first, then a refused
    // release from a move, then a failed retry.
    if (step_error) {
      status.error = std::move(step_error);
    } else if (auto m = move_errors.find(a); m != move_errors.end()) {
      status.error = m->second;
    } else if (auto t = retry_errors.find(a); t != retry_errors.end()) {
      // The retry may have failed in step 1 and its entry been dropped in step 5, when the
      // combination was registered again; its error is then no longer reported.
      const bool still_pending = std::any_of(registry.pending_releases.begin(), registry.pending_releases.end(),
                                             [&](const PendingRelease& p) { return p.action == a; });
      if (still_pending) status.error = t->second;
    }
  }
  return statuses;
}

}  // namespace kelpa::hotkeys
