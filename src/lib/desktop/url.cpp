/*
 * Turns the text of an absolute URL into a Url whose href is a normalized spelling, largely by the
 * rules of the URL Standard. parse() reads the scheme, takes the fragment and the query off the
 * end, then reads user, host and port, resolves the path and joins the parts into href. Hosts go
 * through parse_host(), which picks the IPv6, IPv4 or domain code. Helpers report bad input by
 * throwing Invalid, which parse_url() turns into a Failure. The only state kept between calls is
 * the ICU processor that uts46() opens once.
 */
#include "desktop/url.h"

#include <glib.h>
#include <unicode/uidna.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace kelpa {
namespace {

const char* const kEmptyHost = "empty host";
const char* const kInvalidIdn = "invalid international domain name";
const char* const kInvalidPort = "invalid port number";
const char* const kInvalidIpv4 = "invalid IPv4 address";
const char* const kInvalidIpv6 = "invalid IPv6 address";
const char* const kInvalidDomainChar = "invalid domain character";
const char* const kRelativeNoBase = "relative URL without a base";
const char* const kOverflow = "URLs more than 4 GB are not supported";

// Thrown inside the parser; parse_url() answers its reason.
struct Invalid {
  // Points at one of the constants above, so it stays valid after the parser's own strings are
  // gone.
  const char* reason;
};

// These helpers know ASCII only and ignore the locale; a byte of 0x80 or more is neither letter
// nor digit, and lower() leaves it as it is.
bool alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Only for characters that hex() accepts: '7' gives 7, and 'B' is lowered first and gives 11.
int hex_value(char c) { return digit(c) ? c - '0' : lower(c) - 'a' + 10; }

// ---- percent-encoding ----------------------------------------------------------------------------

enum class Set { C0, Fragment, Query, SpecialQuery, Path, Userinfo };

// Each test adds to the sets before it, but Fragment stands apart (it has the backtick and not
// '#') and only SpecialQuery has the single quote. '%' is in no set, so escapes already present
// are not encoded twice: "a%20b c" becomes "a%20b%20c" in a path.
bool in_set(unsigned char c, Set set) {
  if (c < 0x20 || c > 0x7e) return true;
  if (set == Set::C0) return false;
  if (set == Set::Fragment) return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
  if (c == ' ' || c == '"' || c == '#' || c == '<' || c == '>') return true;
  if (set == Set::Query) return false;
  if (set == Set::SpecialQuery) return c == '\'';
  if (c == '?' || c == '^' || c == '`' || c == '{' || c == '}') return true;
  if (set == Set::Path) return false;
  return c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= ']') || c == '|';
}

std::string encode(std::string_view s, Set set) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    // Where char is signed, a byte of 0x80 or more would be negative and the shift below would
    // index outside kHex.
    auto c = static_cast<unsigned char>(ch);
    if (in_set(c, set)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string percent_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A '%' without two hex digits after it is copied as it stands: "%41" gives "A", while "%4"
    // and "%zz" stay.
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) && hex(s[i + 2])) {
      out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// ---- hosts -------------------------------------------------------------------------------------

std::string ipv6(std::string_view in) {
  std::array<std::uint16_t, 8> pieces{};
  int index = 0;
  // The index of the first piece after "::", or -1 while none was seen; `index` is the next piece
  // to fill.
  int compress = -1;
  std::size_t p = 0;
  // Reading past the end gives NUL, which is no digit, colon or dot, so the tests below can look
  // ahead without a bounds check.
  auto at = [&](std::size_t i) -> char { return i < in.size() ? in[i] : '\0'; };
  if (at(p) == ':') {
    if (at(p + 1) != ':') throw Invalid{kInvalidIpv6};
    p += 2;
    compress = ++index;
  }
  while (p < in.size()) {
    if (index == 8) throw Invalid{kInvalidIpv6};
    if (at(p) == ':') {
      // A second "::" would leave open how many zero pieces each one stands for.
      if (compress != -1) throw Invalid{kInvalidIpv6};
      ++p;
      compress = ++index;
      continue;
    }
    unsigned value = 0;
    int length = 0;
    while (length < 4 && p < in.size() && hex(at(p))) {
      value = value * 16 + static_cast<unsigned>(hex_value(at(p)));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An IPv4 address in the last two pieces.
      if (length == 0) throw Invalid{kInvalidIpv6};
      // The digits just read as hexadecimal are the first decimal number of the IPv4 part, so go
      // back and read them again.
      p -= static_cast<std::size_t>(length);
      if (index > 6) throw Invalid{kInvalidIpv6};
      int numbers_seen = 0;
      while (p < in.size()) {
        int piece = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            throw Invalid{kInvalidIpv6};
          }
        }
        if (!digit(at(p))) throw Invalid{kInvalidIpv6};
        while (digit(at(p))) {
          int n = at(p) - '0';
          if (piece == -1) {
            piece = n;
          } else if (piece == 0) {
            // A leading zero is refused: "0" is a number here, "01" is not.
            throw Invalid{kInvalidIpv6};
          } else {
            piece = piece * 10 + n;
          }
          if (piece > 255) throw Invalid{kInvalidIpv6};
          ++p;
        }
        pieces[index] = static_cast<std::uint16_t>(pieces[index] * 0x100 + piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++index;
      }
      if (numbers_seen != 4) throw Invalid{kInvalidIpv6};
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single colon at the end, as in "1:", promises a piece that does not come; "1::" passes
      // because its second colon is still ahead.
      if (p >= in.size()) throw Invalid{kInvalidIpv6};
    } else if (p < in.size()) {
      throw Invalid{kInvalidIpv6};
    }
    pieces[index++] = static_cast<std::uint16_t>(value);
  }
  if (compress != -1) {
    // Moves the pieces after "::" to the end, the last one first, leaving zeros between. For
    // "1::2" compress is 2 and index 3, so the one swap takes the 2 from pieces[2] to pieces[7].
    int swaps = index - compress;
    index = 7;
    while (index != 0 && swaps > 0) {
      std::swap(pieces[index], pieces[compress + swaps - 1]);
      --index;
      --swaps;
    }
  } else if (index != 8) {
    // Without "::" all eight pieces must be written out.
    throw Invalid{kInvalidIpv6};
  }
  // Serialize, compressing the first longest run of two or more zero pieces.
  int best = -1, best_len = 1;
  for (int i = 0; i < 8;) {
    if (pieces[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && pieces[j] == 0) ++j;
    // Of two equal runs the first stays: 1:0:0:2:3:0:0:4 is written as [1::2:3:0:0:4].
    if (j - i > best_len) {
      best = i;
      best_len = j - i;
    }
    i = j;
  }
  std::string out = "[";
  bool ignore0 = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore0 && pieces[i] == 0) continue;
    ignore0 = false;
    if (best == i) {
      // A piece before the run has already written its colon, so one more is enough; a run at the
      // very start needs both.
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "%x", pieces[i]);
    out += buf;
    if (i != 7) out += ':';
  }
  return out + "]";
}

// A number part of an IPv4 address: decimal, 0x hexadecimal or 0 octal; nothing when not one.
std::optional<std::uint64_t> ipv4_number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int radix = 10;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    radix = 16;
  } else if (s.size() >= 2 && s[0] == '0') {
    s.remove_prefix(1);
    radix = 8;
  }
  // "0x" with nothing after it counts as zero.
  if (s.empty()) return 0;
  std::uint64_t v = 0;
  for (char c : s) {
    int d;
    if (radix == 16) {
      if (!hex(c)) return std::nullopt;
      d = hex_value(c);
    } else {
      if (!digit(c) || (radix == 8 && c > '7')) return std::nullopt;
      d = c - '0';
    }
    v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    // Without the cap a long row of digits could wrap round in 64 bits and come out as a small,
    // acceptable number.
    if (v > 0xffffffffffull) v = 0xffffffffffull;  // large enough to fail every check below
  }
  return v;
}

// Gives at least one part, even for an empty text, so callers may use back() at once. The parts
// are views into `s` and live no longer than its characters.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '.') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool ends_in_number(std::string_view host) {
  auto parts = split_dots(host);
  // One dot at the end is allowed: "1.2.3.4." is judged by its "4".
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  std::string_view last = parts.back();
  if (!last.empty()) {
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && digit(c);
    if (all_digits) return true;
  }
  return ipv4_number(last).has_value() && last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X');
}

std::string ipv4(std::string_view host) {
  auto parts = split_dots(host);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) throw Invalid{kInvalidIpv4};
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto n = ipv4_number(part);
    if (!n) throw Invalid{kInvalidIpv4};
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) throw Invalid{kInvalidIpv4};
  }
  // The last number fills all the bytes the others leave: with four numbers it must be below 256,
  // with two below 2^24, with one below 2^32.
  const std::uint64_t limit = std::uint64_t(1) << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) throw Invalid{kInvalidIpv4};
  std::uint64_t address = numbers.back();
  // "127.1" gives 1 + (127 << 24), written as 127.0.0.1.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string((address >> 24) & 255) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

bool forbidden_host(unsigned char c) {
  return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '#' || c == '/' || c == ':' || c == '<' ||
         c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' || c == '|';
}

// '%' is refused because the host was percent-decoded before this check; one that is left was not
// a valid escape or was itself encoded.
bool forbidden_domain(unsigned char c) { return forbidden_host(c) || c < 0x20 || c == '%' || c == 0x7f; }

// The UTS #46 processor the URL Standard names: no transitional mapping (ß and the joiners stay),
// the joiner and bidirectional rules checked, the STD3 rules off.
const UIDNA* uts46() {
  // Opened on the first use and kept for the life of the process; if ICU cannot open it, the null
  // is kept as well and each domain that needs it is refused.
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* p = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
        &status);
    return U_SUCCESS(status) ? p : nullptr;
  }();
  return idna;
}

// What the URL Standard does not check: the hyphen rules (CheckHyphens false) and the DNS
// lengths, empty labels included (VerifyDnsLength false).
constexpr std::uint32_t kIgnoredIdnaErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                             UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                             UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

std::string uts46_to_ascii(const std::string& domain) {
  const UIDNA* idna = uts46();
  // ICU takes the length as an int32_t, so a longer domain must be refused before the cast.
  if (!idna || domain.size() > 0x7fffffffu) throw Invalid{kInvalidIdn};
  std::string out(domain.size() * 2 + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t n = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                             static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      // On overflow ICU returns the length it needs, so the second attempt gets a buffer that
      // fits.
      out.assign(static_cast<std::size_t>(n) + 1, '\0');
      continue;
    }
    // ICU reports faults of the domain in info.errors while status still says success, so both
    // have to be checked.
    if (U_FAILURE(status) || (info.errors & ~kIgnoredIdnaErrors) != 0) throw Invalid{kInvalidIdn};
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  throw Invalid{kInvalidIdn};
}

std::string domain_to_ascii(const std::string& domain) {
  bool ascii = true;
  for (char c : domain) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // A label starting with "xn--" is plain ASCII but carries encoded Unicode, so it has to go
  // through ICU to be checked; other ASCII domains only need lowering.
  bool punycode = false;
  for (auto label : split_dots(domain)) {
    punycode = punycode || (label.size() >= 4 && lower(label[0]) == 'x' && lower(label[1]) == 'n' && label[2] == '-' &&
                            label[3] == '-');
  }
  std::string out;
  if (ascii && !punycode) {
    for (char c : domain) out += lower(c);
  } else {
    // Bytes that are not UTF-8 would become U+FFFD, which no domain may hold.
    if (!g_utf8_validate(domain.data(), static_cast<gssize>(domain.size()), nullptr)) throw Invalid{kInvalidIdn};
    out = uts46_to_ascii(domain);
  }
  // Tested after the mapping, since a domain made only of characters that the mapping drops ends
  // up empty too.
  if (out.empty()) throw Invalid{kEmptyHost};
  return out;
}

std::string parse_host(std::string_view input, bool special) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) throw Invalid{kInvalidIpv6};
    return ipv6(input.substr(1, input.size() - 2));
  }
  if (!special) {
    // Hosts of other schemes are neither decoded, lowered nor read as IPv4; they are only checked
    // and encoded.
    for (char c : input) {
      if (forbidden_host(static_cast<unsigned char>(c))) throw Invalid{kInvalidDomainChar};
    }
    return encode(input, Set::C0);
  }
  const std::string ascii = domain_to_ascii(percent_decode(input));
  for (char c : ascii) {
    if (forbidden_domain(static_cast<unsigned char>(c))) throw Invalid{kInvalidDomainChar};
  }
  if (ends_in_number(ascii)) return ipv4(ascii);
  return ascii;
}

// ---- paths -------------------------------------------------------------------------------------

bool single_dot(std::string_view s) { return s == "." || s == "%2e" || s == "%2E"; }
// Escaped dots count as dots, so "%2e%2E" also goes up one folder.
bool double_dot(std::string_view s) {
  if (s == "..") return true;
  std::string l;
  for (char c : s) l += lower(c);
  return l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

// The path segments of `path` (which starts with a separator, or is empty), dots resolved.
std::vector<std::string> parse_path(std::string_view path, bool special) {
  std::vector<std::string> segments;
  auto sep = [&](char c) { return c == '/' || (special && c == '\\'); };
  std::size_t i = (!path.empty() && sep(path[0])) ? 1 : 0;
  for (;;) {
    std::size_t j = i;
    while (j < path.size() && !sep(path[j])) ++j;
    const std::string_view segment = path.substr(i, j - i);
    const bool last = j >= path.size();
    if (double_dot(segment)) {
      // Going up from the root stays at the root: "/../a" gives "/a".
      if (!segments.empty()) segments.pop_back();
      // A dot segment at the end leaves an empty segment, which keeps the closing slash: "/a/b/.."
      // becomes "/a/".
      if (last) segments.emplace_back();
    } else if (single_dot(segment)) {
      if (last) segments.emplace_back();
    } else {
      segments.push_back(encode(segment, Set::Path));
    }
    if (last) break;
    i = j + 1;
  }
  return segments;
}

int default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return -1;
}

// "file" is special although it has no default port, so default_port() alone cannot tell.
bool is_special(std::string_view scheme) { return default_port(scheme) != -1 || scheme == "file"; }

Url parse(std::string_view raw) {
  if (raw.size() > 0xffffffffull) throw Invalid{kOverflow};
  // Blanks and control characters around the URL go; tabs and line breaks anywhere go.
  std::size_t b = 0, e = raw.size();
  while (b < e && static_cast<unsigned char>(raw[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(raw[e - 1]) <= 0x20) --e;
  std::string input;
  for (char c : raw.substr(b, e - b)) {
    if (c != '\t' && c != '\n' && c != '\r') input += c;
  }

  Url url;
  std::size_t p = 0;
  // A scheme must start with a letter; text without one is taken for a relative URL, which cannot
  // be resolved here.
  if (input.empty() || !alpha(input[0])) throw Invalid{kRelativeNoBase};
  while (p < input.size() &&
         (alpha(input[p]) || digit(input[p]) || input[p] == '+' || input[p] == '-' || input[p] == '.')) {
    url.scheme += lower(input[p]);
    ++p;
  }
  if (p >= input.size() || input[p] != ':') throw Invalid{kRelativeNoBase};
  // `rest` and the pieces cut from it are views into `input`, which must not change from here on.
  std::string_view rest = std::string_view(input).substr(p + 1);
  const bool special = is_special(url.scheme);
  auto sep = [&](char c) { return c == '/' || (special && c == '\\'); };

  // The fragment and the query come off the end first.
  std::optional<std::string> fragment, query;
  // The '#' has to be looked for before the '?', because a '?' after it belongs to the fragment:
  // "x#a?b" has no query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    fragment = encode(rest.substr(hash + 1), Set::Fragment);
    rest = rest.substr(0, hash);
  }
  std::string_view before_query = rest;
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    query = encode(rest.substr(q + 1), special ? Set::SpecialQuery : Set::Query);
    before_query = rest.substr(0, q);
  }
  rest = before_query;

  std::string userinfo;
  bool has_authority = false;
  std::string path_text;
  if (special && url.scheme != "file") {
    while (!rest.empty() && sep(rest.front())) rest.remove_prefix(1);
    has_authority = true;
  } else if (rest.size() >= 2 && sep(rest[0]) && sep(rest[1])) {
    rest.remove_prefix(2);
    has_authority = true;
  }

  if (has_authority) {
    std::size_t end = 0;
    while (end < rest.size() && !sep(rest[end])) ++end;
    std::string_view authority = rest.substr(0, end);
    rest = rest.substr(end);
    if (url.scheme != "file") {
      // The last '@' ends the user part, so for "a@b@h" the host is h and the user is written as
      // "a%40b".
      if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        std::string_view info = authority.substr(0, at);
        authority = authority.substr(at + 1);
        if (authority.empty()) throw Invalid{kEmptyHost};
        auto colon = info.find(':');
        std::string user = encode(info.substr(0, colon), Set::Userinfo);
        std::string password = colon == std::string_view::npos ? "" : encode(info.substr(colon + 1), Set::Userinfo);
        if (!user.empty() || !password.empty()) userinfo = user + (password.empty() ? "" : ":" + password) + "@";
      }
      // The port follows the last colon outside an IPv6 address.
      std::string_view host = authority, port;
      const auto bracket = authority.rfind(']');
      const auto colon = authority.rfind(':');
      // In "[::1]" the last colon stands before the bracket and belongs to the address; in
      // "[::1]:81" it stands after it and starts the port.
      if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
      }
      if (host.empty()) {
        if (special || !port.empty() || !userinfo.empty()) throw Invalid{kEmptyHost};
      } else {
        url.host = parse_host(host, special);
      }
      if (!port.empty()) {
        unsigned value = 0;
        for (char c : port) {
          if (!digit(c)) throw Invalid{kInvalidPort};
          value = value * 10 + static_cast<unsigned>(c - '0');
          // Checked after each digit, so the value cannot overflow however long the port is.
          if (value > 65535) throw Invalid{kInvalidPort};
        }
        if (static_cast<int>(value) != default_port(url.scheme)) url.port = value;
      }
    } else if (!authority.empty()) {
      // No port or user is split off for file URLs, so a ':' or '@' here is refused as a forbidden
      // character.
      url.host = parse_host(authority, true);
      if (url.host == "localhost") url.host.clear();
    }
  }

  std::string serialized_path;
  if (!special && !has_authority && (rest.empty() || rest.front() != '/')) {
    serialized_path = encode(rest, Set::C0);  // an opaque path (mailto:, javascript:, ...)
  } else if (!rest.empty() || special) {
    for (const auto& s : parse_path(rest, special)) serialized_path += "/" + s;
  }

  url.href = url.scheme + ":";
  if (has_authority || url.scheme == "file") {
    url.href += "//" + userinfo + url.host;
    if (url.port) url.href += ":" + std::to_string(*url.port);
  }
  url.href += serialized_path;
  if (query) url.href += "?" + *query;
  if (fragment) url.href += "#" + *fragment;
  return url;
}

}  // namespace

fw::Result<Url> parse_url(std::string_view input) {
  try {
    return parse(input);
  } catch (const Invalid& invalid) {
    // Only Invalid becomes a Failure; other exceptions, such as a failed allocation, pass through
    // to the caller.
    return fw::Failure{invalid.reason};
  }
}

}  // namespace kelpa
