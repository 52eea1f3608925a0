#pragma once
// The page's own scheme: every request under it is answered by the core. Objective-C++.

#import <WebKit/WebKit.h>

#include "platform/web_window.hpp"

@interface INSPageFiles : NSObject <WKURLSchemeHandler>
- (instancetype)initWithServe:(installer::platform::WebWindowSetup::PageFileServer)serve;
@end
