#pragma once
// UTF-8 text as an NSString, for the system hooks written in Objective-C++ (the window shell has its
// own conversions in macos/shell/ns_text.hpp).

#import <Foundation/Foundation.h>

#include <string_view>

namespace installer::platform {

// Through UTF-16 code units: NSString's own UTF-8 conversion answers nil for text that does not
// convert exactly, such as a path of bytes that are not UTF-8.
NSString* ns_string_from_utf8(std::string_view text);

}  // namespace installer::platform
