// Declarations of the Security API the macOS layer uses, from Apple's documentation (SecBase.h,
// CSCommon.h, SecCode.h, SecStaticCode.h, SecRequirement.h). Compile check only; see ../README.md.
#pragma once
#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

// SecBase.h
enum : OSStatus { errSecSuccess = 0 };
// Copy rule: the caller releases the text.
CFStringRef SecCopyErrorMessageString(OSStatus status, void* reserved) INSTALLER_MACOS(10.3);

// CSCommon.h: a code object is a static code object too (the same type, made const). The flag
// enumerations are CF_ENUM(uint32_t) in Apple's headers, typed as here.
typedef struct __SecCode* SecCodeRef;
typedef const struct __SecCode* SecStaticCodeRef;
typedef struct __SecRequirement* SecRequirementRef;
typedef uint32_t SecCSFlags;
enum : SecCSFlags { kSecCSDefaultFlags = 0 };

// SecCode.h
OSStatus SecCodeCopySelf(SecCSFlags flags, SecCodeRef* self) INSTALLER_MACOS(10.5);
enum : uint32_t { kSecCSSigningInformation = 1 << 1 };
OSStatus SecCodeCopySigningInformation(SecStaticCodeRef code, SecCSFlags flags, CFDictionaryRef* information)
    INSTALLER_MACOS(10.5);
// Absent for unsigned and ad hoc code.
extern const CFStringRef kSecCodeInfoTeamIdentifier INSTALLER_MACOS(10.9);

// SecStaticCode.h
OSStatus SecStaticCodeCreateWithPath(CFURLRef path, SecCSFlags flags, SecStaticCodeRef* staticCode)
    INSTALLER_MACOS(10.5);
enum : uint32_t {
  kSecCSCheckAllArchitectures = 1 << 0,
  kSecCSCheckNestedCode = 1 << 3,
  kSecCSStrictValidate = 1 << 4,
};
OSStatus SecStaticCodeCheckValidityWithErrors(SecStaticCodeRef staticCode, SecCSFlags flags,
                                              SecRequirementRef requirement, CFErrorRef* errors)
    INSTALLER_MACOS(10.6);

// SecRequirement.h
OSStatus SecRequirementCreateWithString(CFStringRef text, SecCSFlags flags, SecRequirementRef* requirement)
    INSTALLER_MACOS(10.5);

#ifdef __cplusplus
}
#endif
