#include "framework/core/request_reader.h"

#include <optional>

#include "framework/core/command_table.h"
#include "framework/core/utf8.h"

namespace kelpa::fw {
namespace {

constexpr std::string_view kReplacementEscape = "\\ufffd";
constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

// The value of the four hex digits at `i`, or -1.
int hex4(std::string_view s, std::size_t i) {
  if (i + 4 > s.size()) return -1;
  int value = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    const char c = s[k];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

bool is_high_surrogate(int u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(int u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The text the JSON reader is given: inside strings, an unpaired surrogate escape becomes the
// escape of U+FFFD and a byte that is not UTF-8 becomes U+FFFD; nothing else changes. A copy is
// made only when something changes. Empty when arrays and objects nest deeper than `max_depth`.
class Normalizer {
 public:
  explicit Normalizer(std::string_view in) : in_(in) {}

  // False when the text nests too deep.
  bool run(std::size_t max_depth) {
    const std::size_t n = in_.size();
    std::size_t depth = 0;
    bool in_string = false;
    std::size_t i = 0;
    while (i < n) {
      const auto c = static_cast<unsigned char>(in_[i]);
      if (!in_string) {
        if (c == '"') {
          in_string = true;
        } else if (c == '[' || c == '{') {
          if (++depth > max_depth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
          --depth;
        }
        ++i;
        continue;
      }
      if (c == '"') {
        in_string = false;
        ++i;
      } else if (c == '\\') {
        i = escape(i);
      } else if (c < 0x80) {
        ++i;
      } else if (const std::size_t len = utf8_sequence_length(in_, i)) {
        i += len;
      } else {
        replace(i, 1, kReplacementBytes);
        ++i;
      }
    }
    return true;
  }

  // The normalised text; it refers to the input when nothing changed.
  std::string_view text() {
    if (!changed_) return in_;
    out_.append(in_, run_, std::string_view::npos);
    run_ = in_.size();
    return out_;
  }

 private:
  // Handles the escape at `i` (a backslash inside a string); answers where reading goes on.
  std::size_t escape(std::size_t i) {
    if (i + 1 >= in_.size() || in_[i + 1] != 'u') return i + 2;
    const int unit = hex4(in_, i + 2);
    if (is_high_surrogate(unit)) {
      const bool paired =
          i + 8 <= in_.size() && in_[i + 6] == '\\' && in_[i + 7] == 'u' && is_low_surrogate(hex4(in_, i + 8));
      if (paired) return i + 12;
    } else if (!is_low_surrogate(unit)) {
      return i + 2;  // the digits read as plain bytes; digits that are not hex are the reader's to refuse
    }
    replace(i, 6, kReplacementEscape);
    return i + 6;
  }

  void replace(std::size_t at, std::size_t length, std::string_view with) {
    if (!changed_) {
      changed_ = true;
      out_.reserve(in_.size() + 16);
    }
    out_.append(in_, run_, at - run_);
    out_.append(with);
    run_ = at + length;
  }

  std::string_view in_;
  std::string out_;
  std::size_t run_ = 0;  // the start of the input not yet copied to out_
  bool changed_ = false;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_space(std::string_view s, std::size_t i) {
  while (i < s.size() && is_space(s[i])) ++i;
  return i;
}

// Just past the string that starts with the quotation mark at `i`, or npos when it is not closed.
std::size_t string_end(std::string_view s, std::size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// Where the member value that starts at `i` ends: the position of the ',' or closing bracket after
// it on the same level, or the end of the text. Brackets inside are counted, not read.
std::size_t value_end(std::string_view s, std::size_t i) {
  std::size_t depth = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      i = string_end(s, i);
      if (i == std::string_view::npos) return s.size();
      continue;
    }
    if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return i;
      --depth;
    } else if (c == ',' && depth == 0) {
      return i;
    }
    ++i;
  }
  return s.size();
}

// A number, text, boolean or null; nothing for anything else.
std::optional<Json> scalar(std::string_view text) {
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (text.empty() || text.front() == '{' || text.front() == '[') return std::nullopt;
  Normalizer normalizer(text);
  if (!normalizer.run(0)) return std::nullopt;
  const std::string_view clean = normalizer.text();
  Json value = Json::parse(clean.begin(), clean.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

RequestHead read_request_head(std::string_view text) {
  RequestHead head;
  std::size_t i = skip_space(text, 0);
  if (i >= text.size() || text[i] != '{') return head;
  ++i;
  for (;;) {
    i = skip_space(text, i);
    if (i >= text.size() || text[i] != '"') return head;
    const std::size_t key_end = string_end(text, i);
    if (key_end == std::string_view::npos) return head;
    const std::string_view key = text.substr(i + 1, key_end - i - 2);
    i = skip_space(text, key_end);
    if (i >= text.size() || text[i] != ':') return head;
    i = skip_space(text, i + 1);
    const std::size_t end = value_end(text, i);
    if (key == "id") head.id = scalar(text.substr(i, end - i)).value_or(nullptr);
    if (key == "cmd") {
      const std::optional<Json> name = scalar(text.substr(i, end - i));
      head.command = name && name->is_string() ? std::optional<std::string>(name->get<std::string>()) : std::nullopt;
    }
    if (end >= text.size() || text[end] != ',') return head;
    i = end + 1;
  }
}

Json recover_request_id(std::string_view text) { return read_request_head(text).id; }

ReadRequest read_request(std::string_view text) {
  ReadRequest r;
  Normalizer normalizer(text);
  if (!normalizer.run(kMaxRequestDepth)) {
    r.id = recover_request_id(text);
    r.error = "invalid request: arrays and objects nested deeper than " + std::to_string(kMaxRequestDepth) + " levels";
    return r;
  }
  const std::string_view clean = normalizer.text();
  try {
    r.request = Json::parse(clean.begin(), clean.end());
  } catch (const std::exception& e) {
    r.request = Json();
    r.id = recover_request_id(clean);
    r.error = one_line(std::string("invalid request: ") + e.what());
    return r;
  }
  if (r.request.is_object()) {
    if (auto it = r.request.find("id"); it != r.request.end()) r.id = *it;
  }
  return r;
}

}  // namespace kelpa::fw
