/*
 * Finds an embedded asset by URL path and decompresses it into a new string on each load; nothing
 * is cached. The path is normalised first, then compared whole with each stored name.
 */
#include "assets.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

namespace kelpa::fw {
namespace {

std::string_view normalise(std::string_view path) {
  // Cut before the root test, so "/?note=1" becomes "/" and then "/index.html".
  if (auto q = path.find_first_of("?#"); q != std::string_view::npos) path = path.substr(0, q);
  if (path.empty() || path == "/") return "/index.html";
  return path;
}

}  // namespace

const EmbeddedAsset* AssetTable::find(std::string_view path) const {
  path = normalise(path);
  for (const auto& a : assets_) {
    if (path == a.path) return &a;
  }
  return nullptr;
}

bool AssetTable::contains(std::string_view path) const { return find(path) != nullptr; }

std::optional<ServedAsset> AssetTable::load(std::string_view path) const {
  const EmbeddedAsset* a = find(path);
  if (!a) return std::nullopt;
  std::string out(a->original_size, '\0');
  // Goes in as the room available and comes back as the bytes written: a stream longer than
  // original_size fails to decode, and a shorter one is caught by the size comparison.
  std::size_t out_size = out.size();
  if (BrotliDecoderDecompress(a->size, a->data, &out_size, reinterpret_cast<uint8_t*>(out.data())) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      out_size != a->original_size) {
    return std::nullopt;
  }
  // The type comes from the stored name, not the requested path, so "/" is served as HTML.
  return ServedAsset{mime_type(a->path), std::move(out)};
}

std::string AssetTable::mime_type(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".wasm", "application/wasm"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/vnd.microsoft.icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  // The dot is part of the suffix, so ".js" does not match "x.mjs". Case counts: "x.PNG" gets the
  // fallback type.
  for (const auto& [ext, type] : kTypes) {
    if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace kelpa::fw
