#include "macos/system/storage_medium.hpp"

#include <IOKit/IOKitLib.h>

#include "macos/system/cf_values.hpp"

namespace installer::platform {
namespace {

// kIOMainPortDefault (12.0) and kIOMasterPortDefault (deprecated in 12.0) are both this null port.
constexpr mach_port_t kDefaultPort = MACH_PORT_NULL;

class IoObjectOwner {
 public:
  explicit IoObjectOwner(io_object_t object) : object_(object) {}
  ~IoObjectOwner() {
    if (object_) ::IOObjectRelease(object_);
  }
  IoObjectOwner(const IoObjectOwner&) = delete;
  IoObjectOwner& operator=(const IoObjectOwner&) = delete;
  io_object_t get() const { return object_; }

 private:
  io_object_t object_;
};

}  // namespace

std::optional<std::string> storage_medium(const std::string& bsd_name) {
  CFMutableDictionaryRef matching = ::IOBSDNameMatching(kDefaultPort, 0, bsd_name.c_str());
  if (!matching) return std::nullopt;
  // Takes the reference to `matching`.
  const IoObjectOwner media(::IOServiceGetMatchingService(kDefaultPort, matching));
  if (!media.get()) return std::nullopt;
  // A volume's media sits below its partition, container and disk; the storage device above them all
  // carries the characteristics.
  const CfOwner<CFTypeRef> characteristics(::IORegistryEntrySearchCFProperty(
      media.get(), kIOServicePlane, CFSTR("Device Characteristics"), kCFAllocatorDefault,
      kIORegistryIterateRecursively | kIORegistryIterateParents));
  if (!characteristics || CFGetTypeID(characteristics.get()) != CFDictionaryGetTypeID()) return std::nullopt;
  return cf_text(CFDictionaryGetValue(static_cast<CFDictionaryRef>(characteristics.get()), CFSTR("Medium Type")));
}

}  // namespace installer::platform
