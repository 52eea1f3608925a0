/*
 * Checks the origin of the whole URL first and then looks the path up among the embedded assets;
 * failing either step ends in the same 404.
 */
#include "shell/page_files.hpp"

#include <span>

#include "assets/asset_store.hpp"
#include "shell/page_origin.hpp"

namespace installer::shell {

platform::WebWindowSetup::PageFile serve_page_file(std::string_view url, std::string_view path) {
  if (is_page_origin(url)) {
    // An empty path asks for the root.
    auto asset = assets::find_asset(path.empty() ? "/" : path,
                                    std::span(assets::kEmbeddedAssets, assets::kEmbeddedAssetCount));
    if (asset) return {200, std::move(asset->mime_type), std::move(asset->bytes)};
  }
  return {404, "text/plain", "Not Found"};
}

}  // namespace installer::shell
