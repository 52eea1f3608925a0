/*
 * Scans the embedded files for the requested path and inflates the match with zlib anew on every
 * call, so the caller owns the bytes.
 */
#include "assets/asset_store.hpp"

#include <zlib.h>

namespace installer::assets {

std::optional<Asset> find_asset(std::string_view request_path, std::span<const EmbeddedAsset> assets) {
  auto end = request_path.find_first_of("?#");
  std::string_view path = request_path.substr(0, end);
  if (path.empty() || path == "/") path = "/index.html";
  for (const auto& asset : assets) {
    if (path != asset.path) continue;
    std::string bytes(asset.original_size, '\0');
    uLongf length = static_cast<uLongf>(bytes.size());
    // `uncompress` sets `length` to what it wrote, so a file that inflates short is refused like a
    // corrupt one.
    if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length, asset.data, static_cast<uLong>(asset.size)) != Z_OK ||
        length != asset.original_size)
      return std::nullopt;
    return Asset{asset.mime_type, std::move(bytes)};
  }
  return std::nullopt;
}

}  // namespace installer::assets
