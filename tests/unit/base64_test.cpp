// The base64 codec shared by the file and clipboard services.
#include "framework/services/base64.h"

#include <gtest/gtest.h>

namespace kelpa::fw {
namespace {

TEST(Base64, KnownVectors) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    // The last pair is built with an explicit length because it starts with a NUL; its encoding
    // uses both + and /.
    EXPECT_EQ(encode_base64(plain), encoded);
    EXPECT_EQ(decode_base64(encoded), plain);
  }
}

TEST(Base64, AllByteValuesRoundTrip) {
  std::string bytes;
  // 7 is odd, so i * 7 runs through all 256 byte values in each 256 steps. The 769 bytes leave one
  // over after groups of three, which needs two padding signs.
  for (int i = 0; i < 256 * 3 + 1; ++i) bytes += static_cast<char>(i * 7);
  EXPECT_EQ(decode_base64(encode_base64(bytes)), bytes);
}

TEST(Base64, InvalidTextIsRefused) {
  for (const char* text : {"Z", "Zg", "Zm8", "Zm9vY", "Zg=", "Z===", "====", "=", "Zg==Zg==", "Zm=v", "Zm9v\n", " Zm9v",
                           "Zm9v-_", "Zm9v!"}) {
    SCOPED_TRACE(text);
    // Refusal is an empty optional, distinct from the empty string that "" decodes to.
    EXPECT_EQ(decode_base64(text), std::nullopt);
  }
}

}  // namespace
}  // namespace kelpa::fw
