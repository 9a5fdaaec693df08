#pragma once
// A shortcut service without a desktop, for tests. It keeps the table a real backend keeps, refuses
// a combination held by "another program" (foreign) or by itself with the already-registered text,
// and refuses registrations and releases as the test scripts them. Every call is recorded.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "global_hotkeys/shortcut_service.h"

namespace kelpa::hotkeys {

class FakeShortcutService : public ShortcutService {
 public:
  fw::Result<void> register_hotkey(const ParsedHotkey& hotkey, HotkeyHandler handler) override {
    calls.push_back("register " + hotkey.text());
    if (held_.count(hotkey.id) || foreign.count(hotkey.text())) return fw::Failure{already_registered_text(hotkey)};
    if (auto it = refuse_register.find(hotkey.text()); it != refuse_register.end()) return fw::Failure{it->second};
    held_[hotkey.id] = Held{hotkey, std::move(handler)};
    return {};
  }

  fw::Result<void> unregister_hotkey(const ParsedHotkey& hotkey) override {
    calls.push_back("unregister " + hotkey.text());
    if (auto it = refuse_release.find(hotkey.text()); it != refuse_release.end()) return fw::Failure{it->second};
    held_.erase(hotkey.id);
    return {};
  }

  // Canonical texts of the combinations this program holds, in no particular order.
  std::set<std::string> held() const {
    std::set<std::string> out;
    for (const auto& [id, h] : held_) out.insert(h.hotkey.text());
    return out;
  }

  // The desktop lets go of a combination on its own (its release was refused, yet it is free).
  void drop(const std::string& canonical_text) {
    std::erase_if(held_, [&](const auto& kv) { return kv.second.hotkey.text() == canonical_text; });
  }

  // Presses and releases a held combination; false when nothing holds it.
  bool press(const std::string& canonical_text) {
    for (auto& [id, h] : held_) {
      if (h.hotkey.text() != canonical_text) continue;
      h.handler(KeyState::Pressed);
      h.handler(KeyState::Released);
      return true;
    }
    return false;
  }

  std::set<std::string> foreign;                       // held by another program
  std::map<std::string, std::string> refuse_register;  // canonical text -> refusal text
  std::map<std::string, std::string> refuse_release;   // canonical text -> refusal text
  std::vector<std::string> calls;

 private:
  struct Held {
    ParsedHotkey hotkey;
    HotkeyHandler handler;
  };
  std::map<std::uint32_t, Held> held_;
};

}  // namespace kelpa::hotkeys
