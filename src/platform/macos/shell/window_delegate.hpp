#pragma once
// What the window "main" tells its owner. Objective-C++.

#import <AppKit/AppKit.h>

#include <functional>

// Keeps the system window controls out of sight and reports the window's end. The window holds its
// delegate weakly: the owner keeps this object.
@interface INSWindowDelegate : NSObject <NSWindowDelegate>
- (instancetype)initWithWillClose:(std::function<void()>)willClose;
@end
