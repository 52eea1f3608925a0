/*
 * Decides by prefix alone: "10.15.7" gets the warning, "11.6" does not.
 */
#include "version_gate/version_rule.hpp"

namespace installer {

bool version_needs_warning(std::optional<std::string_view> product_version) {
  return product_version && product_version->starts_with("10");
}

}  // namespace installer
