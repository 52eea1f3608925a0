#pragma once
// The window "main" itself, without its content. Objective-C++.

#import <AppKit/AppKit.h>

#include <cstdint>

namespace installer::platform {

// Content 600 x 400 points, centred, fixed size, minimisable and zoomable, without a close control
// (close requests come from the page and from the application's Quit), the page under a transparent
// title bar without a title, a shadow, filled with the page's colour (0xRRGGBB) until the page draws;
// hidden until shown. The window is not released when closed: its owner holds it.
NSWindow* make_main_window(std::uint32_t background_rgb);

// Hides the three system window controls and puts them below the content. Hidden stays hidden; the
// frame AppKit lays out again after some changes (resize, leaving the Dock, full screen, display
// scale, appearance, title), so the placing is repeated after those it reports.
void place_system_controls(NSWindow* window);

}  // namespace installer::platform
