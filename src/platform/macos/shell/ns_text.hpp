#pragma once
// Text between the core (UTF-8) and Foundation (UTF-16). Objective-C++.

#import <Foundation/Foundation.h>

#include <string>
#include <string_view>

namespace installer::platform {

// Never nil: ill-formed UTF-8 arrives as U+FFFD.
NSString* ns_string(std::string_view text);
// Empty for nil; a surrogate without its partner becomes U+FFFD.
std::string std_string(NSString* text);

}  // namespace installer::platform
