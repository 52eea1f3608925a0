// Declarations of the CoreFoundation API the macOS layer uses, from Apple's documentation
// (CFBase.h, CFString.h, CFNumber.h, CFDictionary.h, CFURL.h, CFError.h). Compile check only; see
// ../README.md.
#pragma once
#include <stdint.h>

// Declares the C interface for CoreFoundation strings, numbers, dictionaries, URLs, errors and the
// run loop, with the macro marking the release that introduced each function. Objects are opaque
// pointers, and ownership follows the function's name: the caller must release what a Create or
// Copy function returns, but not what a Get function returns.
#define INSTALLER_MACOS(version) __attribute__((availability(macos, introduced = version)))

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef unsigned char UInt8;
typedef int32_t OSStatus;
typedef signed long CFIndex;
typedef unsigned long CFTypeID;
// Accepts every CF pointer and so loses its type; compare CFGetTypeID with the expected type's ID
// before casting back.
typedef const void* CFTypeRef;
typedef uint32_t CFStringEncoding;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
typedef const struct __CFNumber* CFNumberRef;
typedef const struct __CFDictionary* CFDictionaryRef;
typedef struct __CFDictionary* CFMutableDictionaryRef;
typedef const struct __CFURL* CFURLRef;
typedef struct __CFError* CFErrorRef;

// CFBase.h
extern const CFAllocatorRef kCFAllocatorDefault INSTALLER_MACOS(10.0);
// Must not be given null.
void CFRelease(CFTypeRef cf) INSTALLER_MACOS(10.0);
CFTypeID CFGetTypeID(CFTypeRef cf) INSTALLER_MACOS(10.0);

// CFString.h
enum { kCFStringEncodingUTF8 = 0x08000100 };
CFTypeID CFStringGetTypeID(void) INSTALLER_MACOS(10.0);
CFIndex CFStringGetLength(CFStringRef theString) INSTALLER_MACOS(10.0);
// Leaves out the terminating zero, so allocate one byte more: 3 UTF-16 units need up to 9 bytes in
// UTF-8, hence a buffer of 10.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) INSTALLER_MACOS(10.0);
// Returns false if the buffer is too small or the text cannot be converted.
Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
    INSTALLER_MACOS(10.0);
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding)
    INSTALLER_MACOS(10.0);
// The empty literals on both sides make anything but a string literal fail to compile.
#define CFSTR(cStr) ((CFStringRef)__builtin___CFStringMakeConstantString("" cStr ""))

// CFNumber.h
typedef CFIndex CFNumberType;
// The target of CFNumberGetValue must then be a long long.
enum { kCFNumberLongLongType = 11 };
CFTypeID CFNumberGetTypeID(void) INSTALLER_MACOS(10.0);
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) INSTALLER_MACOS(10.0);

// CFDictionary.h
typedef void (*CFDictionaryApplierFunction)(const void* key, const void* value, void* context);
CFTypeID CFDictionaryGetTypeID(void) INSTALLER_MACOS(10.0);
// Null when the key is absent; otherwise borrowed from the dictionary.
const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key) INSTALLER_MACOS(10.0);
void CFDictionaryApplyFunction(CFDictionaryRef theDict, CFDictionaryApplierFunction applier, void* context)
    INSTALLER_MACOS(10.0);

// CFURL.h
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory) INSTALLER_MACOS(10.0);

// CFError.h
CFStringRef CFErrorCopyDescription(CFErrorRef err) INSTALLER_MACOS(10.5);

// CFRunLoop.h (the macOS single-instance test runs the main run loop, which drains the main queue)
typedef double CFTimeInterval;
typedef CFStringRef CFRunLoopMode;
typedef int32_t CFRunLoopRunResult;
extern const CFRunLoopMode kCFRunLoopDefaultMode INSTALLER_MACOS(10.0);
CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds, Boolean returnAfterSourceHandled)
    INSTALLER_MACOS(10.0);

#ifdef __cplusplus
}
#endif
