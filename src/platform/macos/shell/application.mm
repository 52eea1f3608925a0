#import <AppKit/AppKit.h>
#include <dispatch/dispatch.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#import "macos/shell/application.hpp"
#import "macos/shell/main_menu.hpp"
#import "macos/shell/ns_text.hpp"
#include "platform/web_window.hpp"

namespace {

std::function<bool()> g_quit_request;

// How long a quit the page decides on waits for the window to close before it is refused. The page
// answers a close request at once and, when it lets it through, waits at most 1.5 s for its last
// events (QUIT_SEND_WAIT_MS, frontend/ui/state/installer-flow.ts) before it destroys the window; the rest
// is room for a busy machine. A page that refuses (an installation runs) or asks the user first does
// not destroy the window: after this time the quit, and with it a logout, is cancelled, and the
// page's own dialog stays with the user.
constexpr std::int64_t kTerminationWaitSeconds = 5;

// A quit answered with NSTerminateLater that has not been replied to yet, and its number, so that the
// time limit of an earlier one never answers a later one.
bool g_termination_pending = false;
std::uint64_t g_termination_number = 0;

// quit_loop() has been called: the loops end, innermost first, and no new dialog starts.
bool g_quitting = false;

void reply_to_termination(bool terminate) {
  if (!g_termination_pending) return;
  g_termination_pending = false;
  // YES: AppKit goes on with the termination (applicationWillTerminate:, then the end of the process).
  // NO: the quit is cancelled and the loop runs on.
  [NSApp replyToApplicationShouldTerminate:terminate];
}

// stop: and abortModal take effect once the loop they end has handled an event; from a queued task or
// a web view callback there may be none, so one is posted.
void wake_loop() {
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

// Ends the innermost loop that runs: a modal session (an alert's runModal) first, whose caller then
// calls this again once the dialog has gone (run_modal_alert), then the application's own loop.
// stop: during a modal session would end only that session, and the process would go on without a
// window, holding the single-instance lock. quit_loop() is called from queued tasks and web view
// callbacks, never from the handling of an event of the alert itself, which is where Apple's
// documentation asks for abortModal rather than stopModal.
void end_innermost_loop() {
  if (NSApp.modalWindow)
    [NSApp abortModal];
  else
    [NSApp stop:nil];
  wake_loop();
}

}  // namespace

@interface INSApplicationDelegate : NSObject <NSApplicationDelegate>
@end

@implementation INSApplicationDelegate
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
  // No window (the version warning, or the window has gone): nothing to ask.
  if (!g_quit_request) return NSTerminateNow;
  // The handler may unset itself (the window closes): call a copy.
  const auto ask_window = g_quit_request;
  // A second request while one waits: the page is asked again (the user may have agreed by now);
  // the first request's reply stays the one that ends the process.
  if (g_termination_pending) {
    ask_window();
    return NSTerminateCancel;
  }
  // The core let the window close, and it has: the process ends now.
  if (ask_window()) return NSTerminateNow;
  // The page decides. AppKit runs the loop (in NSModalPanelRunLoopMode, which the page's messages and
  // the main queue are served in) until the reply: YES when the window closes, NO after the limit.
  g_termination_pending = true;
  const std::uint64_t number = ++g_termination_number;
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, kTerminationWaitSeconds * static_cast<std::int64_t>(NSEC_PER_SEC)),
                 dispatch_get_main_queue(), ^{
                   if (g_termination_number == number) reply_to_termination(false);
                 });
  return NSTerminateLater;
}

- (void)applicationWillTerminate:(NSNotification*)notification {
  // AppKit calls exit() after this, which would run the static destructors while background calls
  // may still be running. The process ends here instead, the way the core ends it after its loop
  // (run_window_shell): output flushed, then _Exit.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}
@end

namespace installer::platform {
namespace {
INSApplicationDelegate* g_delegate;  // NSApp holds its delegate weakly
}  // namespace

void set_quit_request_handler(std::function<bool()> handler) { g_quit_request = std::move(handler); }

void activate_application() {
  if (@available(macOS 14, *))
    [NSApp activate];
  else
    [NSApp activateIgnoringOtherApps:YES];
}

NSModalResponse run_modal_alert(NSAlert* alert) {
  if (g_quitting) return NSModalResponseAbort;
  const NSModalResponse response = [alert runModal];
  // Aborted by quit_loop(): now the next loop out ends.
  if (g_quitting) end_innermost_loop();
  return response;
}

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
  // A quit that waits for the window (NSTerminateLater): the window has closed, so the quit goes
  // ahead, and with it the logout, restart or shutdown that asked for it.
  if (g_termination_pending) {
    reply_to_termination(true);
    return;
  }
  g_quitting = true;
  end_innermost_loop();
}

void post_to_main_loop(std::function<void()> task) {
  // The main queue runs inside the application's loop, modal dialogs included.
  dispatch_async(dispatch_get_main_queue(), ^{
    task();
  });
}

void post_to_main_loop_after(std::chrono::milliseconds delay, std::function<void()> task) {
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(delay.count()) * NSEC_PER_MSEC),
                 dispatch_get_main_queue(), ^{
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
