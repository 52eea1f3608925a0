// Declarations of the SystemConfiguration API the macOS layer uses, from Apple's documentation
// (SCDynamicStore.h, SCDynamicStoreCopySpecific.h). Compile check only; see ../README.md.
#pragma once
#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __SCDynamicStore* SCDynamicStoreRef;

// Copy rule: the caller releases the dictionary; NULL when no proxies are configured.
CFDictionaryRef SCDynamicStoreCopyProxies(SCDynamicStoreRef store) INSTALLER_MACOS(10.1);

#ifdef __cplusplus
}
#endif
