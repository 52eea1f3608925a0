#pragma once
#include <optional>
#include <string_view>

namespace installer {

// Whether the operating-system product version is a 10.x one that gets the warning before the window
// opens. An unknown version gets none.
bool version_needs_warning(std::optional<std::string_view> product_version);

}  // namespace installer
