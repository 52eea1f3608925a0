#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/embedded_asset.hpp"  // IWYU pragma: export

namespace installer::assets {

struct Asset {
  std::string mime_type;
  std::string bytes;
};

// Looks a request path up among the embedded files ("/" means "/index.html"; query and fragment are
// ignored) and inflates it. Nothing outside the embedded set is ever served.
std::optional<Asset> find_asset(std::string_view request_path, std::span<const EmbeddedAsset> assets);

}  // namespace installer::assets
