#pragma once
// Standard base64 (RFC 4648, "+/" alphabet) for byte payloads that travel inside JSON: file
// contents and clipboard images. OpenSSL's libcrypto does the coding; the strict reading is ours.
#include <optional>
#include <string>
#include <string_view>

namespace kelpa::fw {

// Encodes with "=" padding.
std::string encode_base64(std::string_view bytes);

// Decodes strictly: only the standard alphabet, no whitespace, padded to a multiple of four
// characters with "=" only at the end. Nothing when the text is not valid base64.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace kelpa::fw
