#pragma once
// SHA-384 (FIPS 180-4, computed by OpenSSL's libcrypto), the digest the migration journal keeps of
// each migration's SQL text.
#include <string>
#include <string_view>

namespace kelpa::fw::sql {

// The 48-byte digest of `data`.
std::string sha384(std::string_view data);
// Lower-case hexadecimal of any bytes.
std::string to_hex(std::string_view bytes);

}  // namespace kelpa::fw::sql
