// Declarations of the IOKit API the macOS layer uses, from Apple's documentation (IOKitLib.h,
// IOKitKeys.h, IOTypes.h). Compile check only; see ../README.md.
#pragma once
#include <CoreFoundation/CoreFoundation.h>
#include <mach/mach.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef mach_port_t io_object_t;
typedef io_object_t io_service_t;
typedef io_object_t io_registry_entry_t;
typedef uint32_t IOOptionBits;
typedef char io_name_t[128];

// IOKitKeys.h
#define kIOServicePlane "IOService"
// IOKitLib.h: options of the registry search
enum { kIORegistryIterateRecursively = 0x00000001, kIORegistryIterateParents = 0x00000002 };

kern_return_t IOObjectRelease(io_object_t object) INSTALLER_MACOS(10.0);
CFMutableDictionaryRef IOBSDNameMatching(mach_port_t mainPort, uint32_t options, const char* bsdName)
    INSTALLER_MACOS(10.0);
// Consumes one reference to `matching`.
io_service_t IOServiceGetMatchingService(mach_port_t mainPort, CFDictionaryRef matching) INSTALLER_MACOS(10.0);
CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const io_name_t plane, CFStringRef key,
                                          CFAllocatorRef allocator, IOOptionBits options) INSTALLER_MACOS(10.1);

#ifdef __cplusplus
}
#endif
