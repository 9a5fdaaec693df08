/*
 * Turns the text of a key combination into modifier bits, a key index and an identifier, and back
 * into canonical text. parse_accelerator splits the text at each plus sign, reads every part but
 * the last through modifier_of and the last through key_of. Both compare without regard to case,
 * so different spellings end in the same numbers. The key index is a position in the name table,
 * which key_of and key_name share, so the order of that table carries meaning.
 */
#include "global_hotkeys/accelerator.h"

#include <array>
#include <cctype>

#include "framework/core/json.h"

namespace kelpa::hotkeys {
namespace {

// The order fixes the key numbers: letters take 0 to 25, digits 26 to 35, F1 to F24 take 36 to 59,
// and the named and numpad keys follow. key_of computes letter and digit positions directly, so
// nothing may be put before those two groups.
std::vector<std::string> build_key_names() {
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string("Key") + c);
  for (char c = '0'; c <= '9'; ++c) names.push_back(std::string("Digit") + c);
  for (int i = 1; i <= 24; ++i) names.push_back("F" + std::to_string(i));
  for (const char* n : {"PrintScreen", "Pause", "ScrollLock", "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
                        "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space"}) {
    names.push_back(n);
  }
  for (char c = '0'; c <= '9'; ++c) names.push_back(std::string("Numpad") + c);
  for (const char* n : {"NumpadAdd", "NumpadSubtract", "NumpadMultiply", "NumpadDivide", "NumpadDecimal"}) {
    names.push_back(n);
  }
  return names;
}

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative char values, which bytes above
    // 0x7f can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::optional<std::uint8_t> modifier_of(std::string_view token) {
  struct Alias {
    const char* name;
    std::uint8_t modifier;
  };
  static constexpr std::array<Alias, 10> aliases{{
      {"Control", kControl},
      {"Ctrl", kControl},
      {"CommandOrControl", kControl},
      {"CmdOrCtrl", kControl},
      {"Alt", kAlt},
      {"Option", kAlt},
      {"Shift", kShift},
      {"Super", kSuper},
      {"Meta", kSuper},
      {"Cmd", kSuper},
  }};
  for (const auto& a : aliases) {
    if (same_letters(token, a.name)) return a.modifier;
  }
  if (same_letters(token, "Command")) return kSuper;
  return std::nullopt;
}

std::optional<std::uint16_t> key_of(std::string_view token) {
  const auto& names = hotkey_key_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (same_letters(token, names[i])) return static_cast<std::uint16_t>(i);
  }
  // A bare letter or digit names the key at that place of the main block.
  if (token.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(token[0]);
    // "n" gives 13, the place of KeyN. The 0x80 test keeps out bytes that some locales count as
    // letters.
    if (std::isalpha(c) && c < 0x80) return static_cast<std::uint16_t>(std::toupper(c) - 'A');
    // Digits start after the 26 letters, so "5" gives 31, the place of Digit5.
    if (std::isdigit(c)) return static_cast<std::uint16_t>(26 + (c - '0'));
  }
  return std::nullopt;
}

// The text as it appears inside an error: quoted, control characters escaped, long texts cut.
std::string shown(std::string_view text) {
  constexpr std::size_t kMax = 64;
  std::string s(text.substr(0, kMax));
  std::string out = fw::dump_json(fw::Json(s));
  // The mark goes in front of the closing quote that dump_json wrote.
  if (text.size() > kMax) out.insert(out.size() - 1, "…");
  return out;
}

}  // namespace

const std::vector<std::string>& hotkey_key_names() {
  static const std::vector<std::string> names = build_key_names();
  return names;
}

// A key outside the table makes at() throw instead of reading past its end.
const std::string& ParsedHotkey::key_name() const { return hotkey_key_names().at(key); }

std::string ParsedHotkey::text() const {
  std::string out;
  // The order of this list, not the order in which the modifiers were typed, decides the canonical
  // text.
  for (auto [bit, name] : {std::pair<std::uint8_t, const char*>{kControl, "Control"},
                           {kAlt, "Alt"},
                           {kShift, "Shift"},
                           {kSuper, "Super"}}) {
    if (modifiers & bit) out += std::string(name) + "+";
  }
  return out + key_name();
}

fw::Result<ParsedHotkey> parse_accelerator(std::string_view text) {
  auto fail = [&](const std::string& why) { return fw::Failure{"invalid hotkey " + shown(text) + ": " + why}; };
  if (text.empty()) return fail("it is empty");
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = text.find('+', start);
    // Each text gives at least one token, so tokens.back() below is valid. Blanks are not trimmed:
    // "Ctrl + N" fails on "Ctrl ".
    tokens.push_back(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  ParsedHotkey hotkey;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].empty()) return fail("empty part before \"+\"");
    auto m = modifier_of(tokens[i]);
    if (!m) return fail(shown(tokens[i]) + " is not a modifier (Control, Alt, Shift or Super)");
    // A modifier named twice sets the same bit again and is accepted.
    hotkey.modifiers |= *m;
  }
  const std::string_view last = tokens.back();
  if (last.empty()) return fail("no key after the last \"+\"");
  // "Control+Shift" ends in a modifier and gets this clearer message instead of "unknown key".
  if (modifier_of(last)) return fail("no key after the modifiers");
  auto key = key_of(last);
  if (!key) return fail("unknown key " + shown(last));
  hotkey.key = *key;
  // Modifiers sit above the 16 bits of the key, so distinct combinations get distinct identifiers:
  // "ctrl+shift+n" has modifiers 5 and key 13, which makes 0x5000d.
  hotkey.id = (static_cast<std::uint32_t>(hotkey.modifiers) << 16) | hotkey.key;
  return hotkey;
}

}  // namespace kelpa::hotkeys
