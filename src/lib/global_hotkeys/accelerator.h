#pragma once
// Key combinations as the shortcut service understands them. The pages send the canonical form
// ("Control+Shift+KeyN": modifiers in the order Control, Alt, Shift, Super, then one physical key
// name); the parser also takes other spellings of the same combination (any letter case, any
// modifier order, "Ctrl", a bare letter or digit), and every spelling of one combination parses to
// the same value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/result.h"

namespace kelpa::hotkeys {

enum Modifier : std::uint8_t {
  kControl = 1 << 0,
  kAlt = 1 << 1,
  kShift = 1 << 2,
  kSuper = 1 << 3,
};

// One combination: a set of modifiers, one key, and the identifier derived from both. Equal values
// mean the same modifiers and the same key, whatever text spelled them.
struct ParsedHotkey {
  std::uint8_t modifiers = 0;
  std::uint16_t key = 0;  // index into hotkey_key_names()
  std::uint32_t id = 0;

  bool operator==(const ParsedHotkey&) const = default;

  const std::string& key_name() const;
  // The canonical text: "Control+Shift+KeyN".
  std::string text() const;
};

// The combination, or the parser's error text.
fw::Result<ParsedHotkey> parse_accelerator(std::string_view text);

// The physical key names the service knows, in a fixed order: KeyA..KeyZ, Digit0..Digit9,
// F1..F24, then the named keys.
const std::vector<std::string>& hotkey_key_names();

}  // namespace kelpa::hotkeys
