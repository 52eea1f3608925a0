#import "macos/shell/window_delegate.hpp"

#include <utility>

#import "macos/shell/main_window.hpp"

@implementation INSWindowDelegate {
  std::function<void()> _willClose;
}

- (instancetype)initWithWillClose:(std::function<void()>)willClose {
  if ((self = [super init])) _willClose = std::move(willClose);
  return self;
}

- (void)windowWillClose:(NSNotification*)notification {
  if (auto willClose = std::exchange(_willClose, nullptr)) willClose();
}

- (void)windowDidResize:(NSNotification*)notification {
  installer::platform::place_system_controls(notification.object);
}

- (void)windowDidDeminiaturize:(NSNotification*)notification {
  installer::platform::place_system_controls(notification.object);
}

- (void)windowDidExitFullScreen:(NSNotification*)notification {
  installer::platform::place_system_controls(notification.object);
}

- (void)windowDidChangeBackingProperties:(NSNotification*)notification {
  installer::platform::place_system_controls(notification.object);
}

@end
