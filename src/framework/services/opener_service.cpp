/*
 * Checks a link or path taken from a command call, then passes it to the platform's opener. Both
 * handlers throw CommandError before reaching the desktop when the input is unfit, and answer null
 * on success. The link check relies on url_scheme, which also stands outside the anonymous
 * namespace for other callers.
 */
#include "opener_service.h"

#include <array>

namespace kelpa::fw {
namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes = {"http", "https", "mailto", "tel"};

// The loop variable is unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as
// control characters.
bool has_control_or_space(std::string_view s) {
  for (unsigned char c : s) {
    if (c <= 0x20 || c == 0x7f) return true;
  }
  return false;
}

Opener& opener(Call& call) {
  Opener* o = call.app.platform().opener();
  if (!o) throw CommandError("opener: not available");
  return *o;
}

Json open_url(Call& call) {
  const std::string url = call.args().text("url");
  std::optional<std::string> scheme = url_scheme(url);
  if (!scheme || has_control_or_space(url)) throw CommandError("invalid url: " + url);
  bool allowed = false;
  for (auto s : kAllowedSchemes) allowed = allowed || *scheme == s;
  if (!allowed) throw CommandError("refusing to open URL scheme: " + *scheme);
  if ((*scheme == "http" || *scheme == "https") &&
      (url.size() <= scheme->size() + 3 || url.compare(scheme->size(), 3, "://") != 0)) {
    throw CommandError("invalid url: " + url);
  }
  opener(call).open_url(url);
  return nullptr;
}

Json open_path(Call& call) {
  const std::string path = call.args().text("path");
  // The desktop takes the path as a C string, which would end it at a NUL.
  if (path.find('\0') != std::string::npos) throw CommandError("refusing to open a path with a NUL character");
  if (path.empty() || path.front() != '/') throw CommandError("refusing to open a path that is not absolute: " + path);
  opener(call).open_path(path);
  return nullptr;
}

class OpenerService final : public Service {
 public:
  std::string name() const override { return "opener"; }
  void register_commands(CommandTable& table) override {
    table.sync("opener.open_url", open_url);
    table.sync("opener.open_path", open_path);
  }
};

}  // namespace

std::optional<std::string> url_scheme(std::string_view url) {
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":"
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    // The first character must be a letter, so "1a:" gives nothing while "a1:" gives "a1".
    if (!letter && !(i > 0 && (digit || c == '+' || c == '-' || c == '.'))) return std::nullopt;
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

std::unique_ptr<Service> make_opener_service() { return std::make_unique<OpenerService>(); }

}  // namespace kelpa::fw
