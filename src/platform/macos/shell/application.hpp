#pragma once
// The application object's part that the window and the dialogs take: where the user's or the
// system's request to quit goes, bringing the application to the front, and modal alerts that end
// with the loop. Objective-C++.

#import <AppKit/AppKit.h>

#include <functional>

namespace installer::platform {

// While set, a request to quit the application (its menu, the Dock, logging out, restarting, shutting
// down) calls `handler` instead of ending the process: the window decides, as for any request to close
// it. The handler answers true when the window has closed at once; false when the page decides, in
// which case the quit waits (a bounded time) for the window to close, and goes ahead once it has.
void set_quit_request_handler(std::function<bool()> handler);

// Brings the application to the front: `activate` from macOS 14 (where it is a request the system may
// refuse), `activateIgnoringOtherApps:` before it.
void activate_application();

// Runs `alert` as an application-modal dialog and answers its button. When quit_loop() is called
// meanwhile the dialog is aborted (NSModalResponseAbort) and the application's loop ends once the
// dialog has gone; once quit_loop() has been called no dialog is shown any more (the same answer).
NSModalResponse run_modal_alert(NSAlert* alert);

}  // namespace installer::platform
