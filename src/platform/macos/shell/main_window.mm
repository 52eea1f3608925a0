#import "macos/shell/main_window.hpp"

#include "config/main_window.hpp"
#import "macos/shell/ns_text.hpp"

namespace installer::platform {

namespace {

NSColor* opaque_colour(std::uint32_t rgb) {
  const auto channel = [rgb](int shift) { return ((rgb >> shift) & 0xff) / 255.0; };
  return [NSColor colorWithSRGBRed:channel(16) green:channel(8) blue:channel(0) alpha:1.0];
}

}  // namespace

NSWindow* make_main_window(std::uint32_t background_rgb) {
  const NSWindowStyleMask style =
      NSWindowStyleMaskTitled | NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskFullSizeContentView;
  NSWindow* window =
      [[NSWindow alloc] initWithContentRect:NSMakeRect(0, 0, config::kMainWindowWidth, config::kMainWindowHeight)
                                  styleMask:style
                                    backing:NSBackingStoreBuffered
                                      defer:NO];
  window.releasedWhenClosed = NO;
  window.title = ns_string(config::kMainWindowTitle);
  window.titleVisibility = NSWindowTitleHidden;
  window.titlebarAppearsTransparent = YES;
  window.hasShadow = YES;
  window.backgroundColor = opaque_colour(background_rgb);
  // Without a resizable frame AppKit disables the zoom control; the window keeps it.
  [window standardWindowButton:NSWindowZoomButton].enabled = YES;
  [window center];
  place_system_controls(window);
  return window;
}

void place_system_controls(NSWindow* window) {
  NSButton* buttons[] = {[window standardWindowButton:NSWindowCloseButton],
                         [window standardWindowButton:NSWindowMiniaturizeButton],
                         [window standardWindowButton:NSWindowZoomButton]};
  for (NSButton* button : buttons) {
    if (!button || !button.superview) return;
    // Hidden for good: AppKit keeps a view's hidden state through every layout of the title bar
    // (appearance and title changes included), while each of those layouts undoes a moved frame. The
    // frame still goes below the content, where the window's configuration puts the controls.
    button.hidden = YES;
  }
  // Spaced as AppKit spaces them; the first one's top left corner at the configured point, measured
  // from the window's top left (window coordinates start at the bottom left).
  const CGFloat spacing = buttons[1].frame.origin.x - buttons[0].frame.origin.x;
  const CGFloat window_height = window.frame.size.height;
  for (int i = 0; i < 3; ++i) {
    NSButton* button = buttons[i];
    const CGFloat top = window_height - config::kSystemControlsY;
    const CGFloat x = config::kSystemControlsX + i * spacing;
    // A frame's origin is its top left corner in a flipped superview, its bottom left otherwise.
    const NSPoint corner = NSMakePoint(x, button.superview.flipped ? top : top - button.frame.size.height);
    [button setFrameOrigin:[button.superview convertPoint:corner fromView:nil]];
  }
}

}  // namespace installer::platform
