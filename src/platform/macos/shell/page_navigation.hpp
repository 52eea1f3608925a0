#pragma once
// Where the view may go, and what becomes of its documents and its web content process.
// Objective-C++.

#import <WebKit/WebKit.h>

#include "platform/web_window.hpp"

// The view holds its delegates weakly: the window keeps this object.
@interface INSPageNavigation : NSObject <WKNavigationDelegate, WKUIDelegate>
- (instancetype)initWithRule:(installer::platform::WebWindowSetup::NavigationRule)mayNavigate
                      events:(installer::platform::WebWindowEvents*)events;
- (void)detach;
@end
