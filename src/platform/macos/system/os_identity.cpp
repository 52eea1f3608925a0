#include "macos/system/sysctl_value.hpp"
#include "platform/system_info_source.hpp"

namespace installer::platform {

std::optional<std::string> host_name() { return sysctl_text("kern.hostname"); }

// Darwin's release, such as "19.6.0".
std::optional<std::string> kernel_version() { return sysctl_text("kern.osrelease"); }

// The product version, such as "10.15.7". The name exists from 10.13.4, below the oldest system the
// bundle starts on.
std::optional<std::string> os_version() { return sysctl_text("kern.osproductversion"); }

}  // namespace installer::platform
