#pragma once
// The page's own scheme: every request under it is answered by the core. Objective-C++.

#import <WebKit/WebKit.h>

#include "platform/web_window.hpp"

namespace installer::platform {
using ServePageFile = decltype(WebWindowSetup::serve_page_file);
}  // namespace installer::platform

@interface INSPageFiles : NSObject <WKURLSchemeHandler>
- (instancetype)initWithServe:(installer::platform::ServePageFile)serve;
@end
