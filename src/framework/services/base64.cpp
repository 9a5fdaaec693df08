#include "base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>

namespace kelpa::fw {
namespace {

// OpenSSL counts in int: large payloads go through in pieces that keep its groups whole.
constexpr std::size_t kPlainChunk = 3 * (1 << 20);  // bytes, a multiple of 3
constexpr std::size_t kTextChunk = 4 * (1 << 20);   // characters, a multiple of 4

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool in_alphabet(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The strict form: the standard alphabet only, a multiple of four characters, and "=" only as
// the last one or two. OpenSSL's decoder is kinder (it skips blanks), so the text is checked first.
// Answers how many "=" end it, or -1.
int padding_of(std::string_view text) {
  if (text.size() % 4 != 0) return -1;
  int padding = 0;
  while (padding < 2 && padding < static_cast<int>(text.size()) && text[text.size() - 1 - padding] == '=') ++padding;
  const std::string_view body = text.substr(0, text.size() - padding);
  if (!std::all_of(body.begin(), body.end(), [](char c) { return in_alphabet(static_cast<unsigned char>(c)); })) {
    return -1;  // includes a stray "=" inside the text and a third one at its end
  }
  return padding;
}

}  // namespace

std::string encode_base64(std::string_view bytes) {
  // EVP_EncodeBlock ends what it writes with a NUL: one more byte of room, dropped at the end.
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
  std::size_t written = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kPlainChunk) {
    const std::size_t n = std::min(kPlainChunk, bytes.size() - at);
    written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written,
                                                        bytes_of(bytes) + at, static_cast<int>(n)));
  }
  out.resize(written);
  return out;
}

std::optional<std::string> decode_base64(std::string_view text) {
  const int padding = padding_of(text);
  if (padding < 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size(); at += kTextChunk) {
    const std::size_t n = std::min(kTextChunk, text.size() - at);
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written, bytes_of(text) + at,
                                       static_cast<int>(n));
    if (length < 0) return std::nullopt;
    written += static_cast<std::size_t>(length);
  }
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(written - static_cast<std::size_t>(padding));
  return out;
}

}  // namespace kelpa::fw
