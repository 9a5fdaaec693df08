/*
 * Hashes text in a single OpenSSL call and, separately, spells raw bytes as hexadecimal.
 */
#include "sql_sha384.h"

#include <openssl/evp.h>

#include "sql_connection.h"

namespace kelpa::fw::sql {

std::string sha384(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha384(), nullptr) != 1) {
    throw SqlError("the migration checksum (SHA-384) is not available from OpenSSL");
  }
  // The length is passed explicitly because a digest may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string to_hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned matters: 0xe0 gives indexes 14 and 0, while a signed char would shift to a negative
  // index.
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xf]);
  }
  return out;
}

}  // namespace kelpa::fw::sql
