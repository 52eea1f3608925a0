#pragma once
// Page -> core: the script message handler the page posts its calls to. Objective-C++.

#import <WebKit/WebKit.h>

#include "platform/web_window.hpp"

// The content controller holds its handlers strongly, so this one holds nothing of the window: only
// the events, which outlive the window, until it is detached.
@interface INSPageMessages : NSObject <WKScriptMessageHandler>
- (instancetype)initWithEvents:(installer::platform::WebWindowEvents*)events;
- (void)detach;
@end
