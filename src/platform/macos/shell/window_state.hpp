#pragma once
// The window's state as the core asks for it. Objective-C++.

#import <AppKit/AppKit.h>

#include "platform/web_window.hpp"

namespace installer::platform {

// What AppKit knows of `window` and the screens, in points. AppKit measures from the bottom left of
// the primary screen (the one with the menu bar) upwards; the answer is turned to measure from its
// top left downwards, as the interface and the Linux layer do.
WindowState read_window_state(NSWindow* window);

}  // namespace installer::platform
