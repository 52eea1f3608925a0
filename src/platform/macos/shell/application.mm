#import <AppKit/AppKit.h>
#include <dispatch/dispatch.h>

#include <string>
#include <utility>

#import "macos/shell/application.hpp"
#import "macos/shell/main_menu.hpp"
#import "macos/shell/ns_text.hpp"
#include "platform/web_window.hpp"

namespace {
std::function<void()> g_quit_request;
}  // namespace

@interface INSApplicationDelegate : NSObject <NSApplicationDelegate>
@end

@implementation INSApplicationDelegate
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
  if (!g_quit_request) return NSTerminateNow;
  // The process ends with its window, through the core's own end of the loop; AppKit's exit() would
  // run the static destructors while background calls may still be running.
  g_quit_request();
  return NSTerminateCancel;
}
@end

namespace installer::platform {
namespace {
INSApplicationDelegate* g_delegate;  // NSApp holds its delegate weakly
}  // namespace

void set_quit_request_handler(std::function<void()> handler) { g_quit_request = std::move(handler); }

bool start_toolkit() {
  static const bool started = [] {
    [NSApplication sharedApplication];
    // A Dock icon, a menu bar and key windows even when the executable runs outside its bundle.
    [NSApp setActivationPolicy:NSApplicationActivationPolicyRegular];
    g_delegate = [[INSApplicationDelegate alloc] init];
    NSApp.delegate = g_delegate;
    install_main_menu();
    return true;
  }();
  // No screen: no connection to the window server (a session without a display).
  return started && NSScreen.mainScreen != nil;
}

void run_loop() { [NSApp run]; }

void quit_loop() {
  [NSApp stop:nil];
  // stop: takes effect once the loop has handled an event; from a queued task there may be none.
  NSEvent* wake = [NSEvent otherEventWithType:NSEventTypeApplicationDefined
                                     location:NSZeroPoint
                                modifierFlags:0
                                    timestamp:0
                                 windowNumber:0
                                      context:nil
                                      subtype:0
                                        data1:0
                                        data2:0];
  if (wake) [NSApp postEvent:wake atStart:YES];
}

void post_to_main_loop(std::function<void()> task) {
  // The main queue runs inside the application's loop, modal dialogs included.
  dispatch_async(dispatch_get_main_queue(), ^{
    task();
  });
}

Status open_url(const std::string& url) {
  NSURL* address = [NSURL URLWithString:ns_string(url)];
  if (!address) return fail("not an address the system reads");
  if (![[NSWorkspace sharedWorkspace] openURL:address]) return fail("no application took it");
  return success();
}

}  // namespace installer::platform
