#pragma once
#include <optional>
#include <string>

namespace installer::platform {

// The medium IOKit reports for the device under a BSD disk name ("disk1s1"), from the "Medium Type"
// of the nearest "Device Characteristics" up the registry: "Solid State", "Rotational", or nothing
// when the device says neither (network volumes, disk images, some external enclosures).
std::optional<std::string> storage_medium(const std::string& bsd_name);

}  // namespace installer::platform
