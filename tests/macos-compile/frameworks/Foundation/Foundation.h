// Declarations of the Foundation API the macOS window shell uses, written from Apple's documentation
// (NSObjCRuntime.h, NSGeometry.h, NSRange.h, NSString.h, NSArray.h, NSDictionary.h, NSData.h,
// NSError.h, NSURL.h, NSURLRequest.h, NSURLResponse.h, NSLocale.h). Compile check only: a build on a
// Mac uses the SDK. Each declaration carries the first macOS release that has it; the check compiles
// for a 10.15 deployment target, so anything newer must be inside an @available check.
#pragma once

#include <objc/NSObject.h>
#include <objc/objc.h>
#include <os/availability.h>
#include <stdint.h>

#define NS_ENUM(_type, _name) enum _name : _type _name; enum _name : _type
// In C++ an option set is its integer type, so that combined options keep the type.
#define NS_OPTIONS(_type, _name) _type _name; enum : _type
#define NS_ASSUME_NONNULL_BEGIN _Pragma("clang assume_nonnull begin")
#define NS_ASSUME_NONNULL_END _Pragma("clang assume_nonnull end")

NS_ASSUME_NONNULL_BEGIN

// CoreGraphics' CGGeometry.h, which Foundation brings in: NSPoint, NSSize and NSRect are these on
// 64-bit macOS.
typedef double CGFloat;
struct CGPoint {
  CGFloat x;
  CGFloat y;
};
typedef struct CGPoint CGPoint;
struct CGSize {
  CGFloat width;
  CGFloat height;
};
typedef struct CGSize CGSize;
struct CGRect {
  CGPoint origin;
  CGSize size;
};
typedef struct CGRect CGRect;

// NSGeometry.h
typedef CGPoint NSPoint;
typedef CGSize NSSize;
typedef CGRect NSRect;
static inline NSPoint NSMakePoint(CGFloat x, CGFloat y) API_AVAILABLE(macos(10.0)) {
  NSPoint p;
  p.x = x;
  p.y = y;
  return p;
}
static inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) API_AVAILABLE(macos(10.0)) {
  NSRect r;
  r.origin.x = x;
  r.origin.y = y;
  r.size.width = w;
  r.size.height = h;
  return r;
}
extern const NSPoint NSZeroPoint API_AVAILABLE(macos(10.0));

// NSRange.h
typedef struct _NSRange {
  NSUInteger location;
  NSUInteger length;
} NSRange;
static inline NSRange NSMakeRange(NSUInteger loc, NSUInteger len) API_AVAILABLE(macos(10.0)) {
  NSRange r;
  r.location = loc;
  r.length = len;
  return r;
}

// NSDate.h
typedef double NSTimeInterval;

@class NSString, NSURL, NSError, NSData, NSDictionary;

// NSString.h. unichar is one UTF-16 code unit.
typedef unsigned short unichar;
API_AVAILABLE(macos(10.0))
@interface NSString : NSObject
@property(readonly) NSUInteger length API_AVAILABLE(macos(10.0));
+ (instancetype)stringWithCharacters:(const unichar*)characters length:(NSUInteger)length API_AVAILABLE(macos(10.0));
- (void)getCharacters:(unichar*)buffer range:(NSRange)range API_AVAILABLE(macos(10.0));
- (BOOL)isEqualToString:(NSString*)aString API_AVAILABLE(macos(10.0));
@property(nullable, readonly) const char* UTF8String API_AVAILABLE(macos(10.0));
@end

// NSArray.h: @[…] literals need arrayWithObjects:count:.
API_AVAILABLE(macos(10.0))
@interface NSArray<__covariant ObjectType> : NSObject
@property(readonly) NSUInteger count API_AVAILABLE(macos(10.0));
@property(nullable, nonatomic, readonly) ObjectType firstObject API_AVAILABLE(macos(10.6));
- (ObjectType)objectAtIndex:(NSUInteger)index API_AVAILABLE(macos(10.0));
+ (instancetype)arrayWithObjects:(const ObjectType _Nonnull[_Nullable])objects count:(NSUInteger)cnt API_AVAILABLE(macos(10.0));
@end

// NSDictionary.h: @{…} literals need dictionaryWithObjects:forKeys:count:.
API_AVAILABLE(macos(10.0))
@interface NSDictionary<KeyType, __covariant ObjectType> : NSObject
+ (instancetype)dictionaryWithObjects:(const ObjectType _Nonnull[_Nullable])objects
                              forKeys:(const KeyType _Nonnull[_Nullable])keys
                                count:(NSUInteger)cnt API_AVAILABLE(macos(10.0));
@end

// NSProcessInfo.h: activities keep App Nap (and, user-initiated, idle system sleep) away.
typedef NS_OPTIONS(uint64_t, NSActivityOptions){
    NSActivityIdleSystemSleepDisabled = (1ULL << 20),
    NSActivityUserInitiated = (0x00FFFFFFULL | NSActivityIdleSystemSleepDisabled),
};
API_AVAILABLE(macos(10.0))
@interface NSProcessInfo : NSObject
@property(class, readonly, strong) NSProcessInfo* processInfo API_AVAILABLE(macos(10.0));
- (id<NSObject>)beginActivityWithOptions:(NSActivityOptions)options reason:(NSString*)reason API_AVAILABLE(macos(10.9));
- (void)endActivity:(id<NSObject>)activity API_AVAILABLE(macos(10.9));
@end

// NSData.h
API_AVAILABLE(macos(10.0))
@interface NSData : NSObject
+ (instancetype)dataWithBytes:(nullable const void*)bytes length:(NSUInteger)length API_AVAILABLE(macos(10.0));
@end

// NSError.h
API_AVAILABLE(macos(10.3))
@interface NSError : NSObject
@property(readonly, copy) NSString* localizedDescription API_AVAILABLE(macos(10.3));
@end

// NSNotification.h
API_AVAILABLE(macos(10.0))
@interface NSNotification : NSObject
@property(nullable, readonly, strong) id object API_AVAILABLE(macos(10.0));
@end

// NSURL.h
API_AVAILABLE(macos(10.0))
@interface NSURL : NSObject
+ (nullable instancetype)URLWithString:(NSString*)URLString API_AVAILABLE(macos(10.0));
+ (NSURL*)fileURLWithPath:(NSString*)path API_AVAILABLE(macos(10.0));
@property(nullable, readonly, copy) NSString* absoluteString API_AVAILABLE(macos(10.0));
@end

API_AVAILABLE(macos(10.9))
@interface NSURLComponents : NSObject
+ (nullable instancetype)componentsWithURL:(NSURL*)url resolvingAgainstBaseURL:(BOOL)resolve API_AVAILABLE(macos(10.9));
@property(null_resettable, copy) NSString* percentEncodedPath API_AVAILABLE(macos(10.9));
@end

// NSURLRequest.h
API_AVAILABLE(macos(10.2))
@interface NSURLRequest : NSObject
+ (instancetype)requestWithURL:(NSURL*)URL API_AVAILABLE(macos(10.2));
@property(nullable, readonly, copy) NSURL* URL API_AVAILABLE(macos(10.2));
@end

// NSURLResponse.h
API_AVAILABLE(macos(10.2))
@interface NSURLResponse : NSObject
@end

API_AVAILABLE(macos(10.2))
@interface NSHTTPURLResponse : NSURLResponse
- (nullable instancetype)initWithURL:(NSURL*)url
                          statusCode:(NSInteger)statusCode
                         HTTPVersion:(nullable NSString*)HTTPVersion
                        headerFields:(nullable NSDictionary<NSString*, NSString*>*)headerFields
    API_AVAILABLE(macos(10.7));
@end

// NSLocale.h: BCP 47 tags ("en-US", "zh-Hans-CN"), the user's most preferred first.
API_AVAILABLE(macos(10.0))
@interface NSLocale : NSObject
@property(class, readonly, copy) NSArray<NSString*>* preferredLanguages API_AVAILABLE(macos(10.5));
@end

NS_ASSUME_NONNULL_END
