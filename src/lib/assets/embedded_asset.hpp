#pragma once
#include <cstddef>

namespace installer::assets {

// One file of the page's build output, deflated, as the build embeds it.
struct EmbeddedAsset {
  const char* path;  // "/index.html", "/assets/…"
  const char* mime_type;
  const unsigned char* data;
  std::size_t size;
  std::size_t original_size;
};

// Defined by the generated source that the executable is built with.
extern const EmbeddedAsset kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;

}  // namespace installer::assets
