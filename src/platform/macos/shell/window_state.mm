#import "macos/shell/window_state.hpp"

#import "macos/shell/ns_text.hpp"

namespace installer::platform {
namespace {

// Heights are measured up from the primary screen's bottom edge: the first screen is the primary one,
// with its bottom left corner at the origin.
class TopLeftOrigin {
 public:
  explicit TopLeftOrigin(NSArray<NSScreen*>* screens)
      : primary_height_(screens.count > 0 ? [screens objectAtIndex:0].frame.size.height : 0) {}
  DesktopPoint top_left(NSRect rect) const {
    return {rect.origin.x, primary_height_ - (rect.origin.y + rect.size.height)};
  }
  DesktopPoint point(NSPoint at) const { return {at.x, primary_height_ - at.y}; }

 private:
  CGFloat primary_height_;
};

DesktopSize size_of(NSRect rect) { return {rect.size.width, rect.size.height}; }

WindowState::Theme theme_of(NSWindow* window) {
  NSAppearanceName match =
      [window.effectiveAppearance bestMatchFromAppearancesWithNames:@[ NSAppearanceNameAqua, NSAppearanceNameDarkAqua ]];
  return [match isEqualToString:NSAppearanceNameDarkAqua] ? WindowState::Theme::Dark : WindowState::Theme::Light;
}

}  // namespace

WindowState read_window_state(NSWindow* window) {
  NSArray<NSScreen*>* screens = NSScreen.screens;
  const TopLeftOrigin origin(screens);
  WindowState state;
  state.title = std_string(window.title);
  const NSRect frame = window.frame;
  // The page fills the whole frame (full-size content view, under the transparent title bar), so the
  // content is as large as the window.
  const NSRect content = [window contentRectForFrameRect:frame];
  state.inner_size = size_of(content);
  state.outer_size = size_of(frame);
  state.inner_position = origin.top_left(content);
  state.outer_position = origin.top_left(frame);
  state.scale_factor = window.backingScaleFactor;
  state.theme = theme_of(window);
  state.visible = window.visible;
  state.focused = window.keyWindow;
  state.minimized = window.miniaturized;
  state.maximized = window.zoomed;
  const NSWindowStyleMask style = window.styleMask;
  state.fullscreen = (style & NSWindowStyleMaskFullScreen) != 0;
  state.resizable = (style & NSWindowStyleMaskResizable) != 0;
  state.decorated = (style & NSWindowStyleMaskTitled) != 0;

  NSScreen* current = window.screen;
  for (NSUInteger i = 0; i < screens.count; ++i) {
    NSScreen* screen = [screens objectAtIndex:i];
    if (screen == current) state.current_monitor = state.monitors.size();
    state.monitors.push_back(
        {std_string(screen.localizedName), origin.top_left(screen.frame), size_of(screen.frame), screen.backingScaleFactor});
  }
  if (!state.monitors.empty()) state.primary_monitor = 0;
  state.cursor_position = origin.point(NSEvent.mouseLocation);
  return state;
}

}  // namespace installer::platform
