#pragma once
// Page assets compiled into the binary, stored Brotli-compressed and decompressed when served.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelpa::fw {

struct EmbeddedAsset {
  const char* path;           // "/index.html", "/assets/main-1a2b3c4d.js"
  const unsigned char* data;  // Brotli stream
  std::size_t size;
  std::size_t original_size;
};

struct ServedAsset {
  std::string mime;
  std::string bytes;
};

class AssetTable {
 public:
  AssetTable() = default;
  explicit AssetTable(std::span<const EmbeddedAsset> assets) : assets_(assets) {}

  // `path` is the URL path ("/", "/index.html", "/assets/x.js"); "/" stands for "/index.html".
  // Answers nothing for an unknown path or a stream that does not decompress.
  std::optional<ServedAsset> load(std::string_view path) const;
  bool contains(std::string_view path) const;
  std::size_t size() const { return assets_.size(); }
  std::span<const EmbeddedAsset> entries() const { return assets_; }

  static std::string mime_type(std::string_view path);

 private:
  const EmbeddedAsset* find(std::string_view path) const;
  std::span<const EmbeddedAsset> assets_;
};

}  // namespace kelpa::fw
