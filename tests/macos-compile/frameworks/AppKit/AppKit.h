// Declarations of the AppKit API the macOS window shell uses, written from Apple's documentation
// (NSApplication.h, NSResponder.h, NSColor.h, NSAppearance.h, NSEvent.h, NSWindow.h, NSView.h, NSText.h,
// NSControl.h, NSButton.h, NSAlert.h, NSMenu.h, NSMenuItem.h, NSScreen.h, NSWorkspace.h, NSPasteboard.h). Compile check only: a build on a Mac
// uses the SDK. Each declaration carries the first macOS release that has it. Enumerator names of the
// 10.12 SDK are used where AppKit renamed older constants; their values are unchanged since 10.0.
#pragma once

#include <Foundation/Foundation.h>

// Declares the slice of AppKit that an application with one or more native windows calls; no
// method has a body here, so including code can be type-checked but takes its behaviour from the
// real framework. Control runs through NSApplication, whose event loop delivers NSEvent objects
// and puts the question of quitting to its delegate, while NSWindow reports closing, resizing and
// scale changes to a delegate of its own. Both hold that delegate weakly, so something else must
// keep it alive. Availability marks let the compiler flag calls newer than the deployment target.
// Up to the closing macro, an unmarked object pointer counts as nonnull.
NS_ASSUME_NONNULL_BEGIN

@class NSApplication, NSWindow, NSView, NSEvent, NSMenu, NSMenuItem, NSButton, NSScreen;

// NSColor.h
API_AVAILABLE(macos(10.0))
@interface NSColor : NSObject
+ (NSColor*)colorWithSRGBRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha
    API_AVAILABLE(macos(10.7));
@end

// NSAppearance.h
typedef NSString* NSAppearanceName;
extern NSAppearanceName const NSAppearanceNameAqua API_AVAILABLE(macos(10.9));
// Newer than the light name above, so a build that targets a release before 10.14 must reach it
// inside an availability check.
extern NSAppearanceName const NSAppearanceNameDarkAqua API_AVAILABLE(macos(10.14));

// The class dates from 10.9 but its matching method from 10.14, so holding an appearance does not
// by itself permit the call. The method returns nil when none of the offered names fits.
API_AVAILABLE(macos(10.9))
@interface NSAppearance : NSObject
- (nullable NSAppearanceName)bestMatchFromAppearancesWithNames:(NSArray<NSAppearanceName>*)appearances
    API_AVAILABLE(macos(10.14));
@end

// NSResponder.h
API_AVAILABLE(macos(10.0))
@interface NSResponder : NSObject
@end

// NSEvent.h
typedef NS_ENUM(NSUInteger, NSEventType){
    // The values are also bit positions for NSEventMask below. The application-defined type is for
    // events a program makes itself: posting one after stop: wakes the loop, which otherwise
    // notices the stop only once it has handled another event.
    NSEventTypeLeftMouseDown = 1,
    NSEventTypeLeftMouseUp = 2,
    NSEventTypeApplicationDefined = 15,
};
typedef NS_OPTIONS(unsigned long long, NSEventMask){
    // Each mask is 1 shifted by the event type: mouse down (1) gives 2, mouse up (2) gives 4, and
    // both together give 6. The ULL suffix makes the shift 64 bits wide, to match the enum's
    // underlying type.
    NSEventMaskLeftMouseDown = 1ULL << NSEventTypeLeftMouseDown,
    NSEventMaskLeftMouseUp = 1ULL << NSEventTypeLeftMouseUp,
};
typedef NSUInteger NSEventModifierFlags;  // NS_OPTIONS in the SDK; no flag is used here

// A local monitor sees events on their way to this application's own windows. Its block returns
// the event to pass it on, or nil to swallow it. Keep the object that installing it returns,
// because removeMonitor: needs it.
API_AVAILABLE(macos(10.0))
@interface NSEvent : NSObject
@property(readonly) NSEventType type API_AVAILABLE(macos(10.0));
// Nil for an event that belongs to no window, so check it before comparing or dragging.
@property(nullable, readonly, weak) NSWindow* window API_AVAILABLE(macos(10.0));
// A bit set of the buttons held now, not when some event was made: bit 0 is the left button and
// bit 1 the right, so both held give 3.
@property(class, readonly) NSUInteger pressedMouseButtons API_AVAILABLE(macos(10.6));
// In screen coordinates, with y growing upwards, and read at the time of the call; it needs
// conversion before use inside a window or view.
@property(class, readonly) NSPoint mouseLocation API_AVAILABLE(macos(10.0));
+ (nullable NSEvent*)otherEventWithType:(NSEventType)type
                               location:(NSPoint)location
                          modifierFlags:(NSEventModifierFlags)flags
                              timestamp:(NSTimeInterval)time
                           windowNumber:(NSInteger)wNum
                                context:(nullable id)unusedPassNil
                                subtype:(short)subtype
                                  data1:(NSInteger)d1
                                  data2:(NSInteger)d2 API_AVAILABLE(macos(10.0));
+ (nullable id)addLocalMonitorForEventsMatchingMask:(NSEventMask)mask
                                            handler:(NSEvent* _Nullable (^)(NSEvent* event))block
    API_AVAILABLE(macos(10.6));
+ (void)removeMonitor:(id)eventMonitor API_AVAILABLE(macos(10.6));
@end

// NSApplication.h
typedef NS_ENUM(NSInteger, NSApplicationActivationPolicy){
    NSApplicationActivationPolicyRegular = 0,
};
typedef NS_ENUM(NSUInteger, NSApplicationTerminateReply){
    // After the Later reply the application waits until replyToApplicationShouldTerminate: is
    // called, so every path that returns it must lead to that call, or quitting hangs.
    NSTerminateCancel = 0,
    NSTerminateNow = 1,
    NSTerminateLater = 2,
};
typedef NSInteger NSModalResponse API_AVAILABLE(macos(10.9));
// What runModal returns when abortModal ends the session. It is negative, so it cannot be mistaken
// for a button answer, which counts up from 1000.
static const NSModalResponse NSModalResponseAbort API_AVAILABLE(macos(10.9)) = -1001;

// The methods are optional: AppKit asks only a delegate that implements them, and without
// applicationShouldTerminate: the application quits at once.
API_AVAILABLE(macos(10.0))
@protocol NSApplicationDelegate <NSObject>
@optional
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender API_AVAILABLE(macos(10.0));
- (void)applicationWillTerminate:(NSNotification*)notification API_AVAILABLE(macos(10.0));
@end

// NSRunningApplication.h
API_AVAILABLE(macos(10.6))
@interface NSRunningApplication : NSObject
+ (nullable instancetype)runningApplicationWithProcessIdentifier:(pid_t)pid API_AVAILABLE(macos(10.6));
@end

API_AVAILABLE(macos(10.0))
@interface NSApplication : NSResponder
@property(class, readonly, strong) NSApplication* sharedApplication API_AVAILABLE(macos(10.0));
// Weak: if nothing else owns the delegate it becomes nil, and its callbacks stop without any
// error.
@property(nullable, weak) id<NSApplicationDelegate> delegate API_AVAILABLE(macos(10.0));
@property(nullable, strong) NSMenu* mainMenu API_AVAILABLE(macos(10.0));
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy API_AVAILABLE(macos(10.6));
// "To be deprecated" in the macOS 14 SDK, in favour of activate.
- (void)activateIgnoringOtherApps:(BOOL)flag
    API_DEPRECATED("This method will be deprecated in a future release. Use NSApp.activate instead.",
                   macos(10.0, API_TO_BE_DEPRECATED));
// A request, which the system may refuse (cooperative activation).
- (void)activate API_AVAILABLE(macos(14.0));
// Lets `application` take activation when it next asks with activate (cooperative activation).
- (void)yieldActivationToApplication:(NSRunningApplication*)application API_AVAILABLE(macos(14.0));
- (void)run API_AVAILABLE(macos(10.0));
- (void)stop:(nullable id)sender API_AVAILABLE(macos(10.0));
// The window of the modal session that runs (an alert's runModal); nil when none does.
@property(nullable, readonly, strong) NSWindow* modalWindow API_AVAILABLE(macos(10.0));
- (void)abortModal API_AVAILABLE(macos(10.0));
// The answer to an NSTerminateLater reply of applicationShouldTerminate:.
- (void)replyToApplicationShouldTerminate:(BOOL)shouldTerminate API_AVAILABLE(macos(10.0));
- (void)postEvent:(NSEvent*)event atStart:(BOOL)flag API_AVAILABLE(macos(10.0));
// Action messages the main menu sends.
- (void)terminate:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)hide:(nullable id)sender API_AVAILABLE(macos(10.0));
@end

extern __kindof NSApplication* _Null_unspecified NSApp API_AVAILABLE(macos(10.0));

// NSView.h
typedef NS_OPTIONS(NSUInteger, NSAutoresizingMaskOptions){
    // Combine with OR: 2 | 16 = 18 makes a view follow both the width and the height of its
    // superview.
    NSViewWidthSizable = 2,
    NSViewHeightSizable = 16,
};

// A view's frame and origin are in its superview's coordinates. Passing nil as the view to
// convertPoint:fromView: converts from window coordinates, which is what a mouse event's location
// uses.
API_AVAILABLE(macos(10.0))
@interface NSView : NSResponder
@property NSRect frame API_AVAILABLE(macos(10.0));
@property(nullable, readonly, weak) NSView* superview API_AVAILABLE(macos(10.0));
// Decides which way y runs. In a view 100 points high, a spot 10 points below the top edge has y =
// 90 when this is NO and y = 10 when it is YES, so code that places subviews must ask first.
@property(getter=isFlipped, readonly) BOOL flipped API_AVAILABLE(macos(10.0));
@property NSAutoresizingMaskOptions autoresizingMask API_AVAILABLE(macos(10.0));
// Tells only of the view itself: it can be NO while a hidden ancestor keeps the view off the
// screen.
@property(getter=isHidden) BOOL hidden API_AVAILABLE(macos(10.0));
- (void)setFrameOrigin:(NSPoint)newOrigin API_AVAILABLE(macos(10.0));
- (NSPoint)convertPoint:(NSPoint)point fromView:(nullable NSView*)view API_AVAILABLE(macos(10.0));
@end

// NSText.h: the editing actions the Edit menu sends along the responder chain.
API_AVAILABLE(macos(10.0))
@interface NSText : NSView
- (void)cut:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)copy:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)paste:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)selectAll:(nullable id)sender API_AVAILABLE(macos(10.0));
@end

// NSControl.h, NSButton.h
API_AVAILABLE(macos(10.0))
@interface NSControl : NSView
@property(getter=isEnabled) BOOL enabled API_AVAILABLE(macos(10.0));
@end

API_AVAILABLE(macos(10.0))
@interface NSButton : NSControl
@property(copy) NSString* keyEquivalent API_AVAILABLE(macos(10.0));
@end

// NSWindow.h
typedef NS_OPTIONS(NSUInteger, NSWindowStyleMask){
    // Independent bits: titled, miniaturizable and resizable make 1 + 4 + 8 = 13. The full-screen
    // bit (16384) reflects the window's present state, so test it with & and carry it over when
    // assigning a new mask.
    NSWindowStyleMaskTitled = 1 << 0,
    NSWindowStyleMaskMiniaturizable = 1 << 2,
    NSWindowStyleMaskResizable = 1 << 3,
    NSWindowStyleMaskFullScreen API_AVAILABLE(macos(10.7)) = 1 << 14,
    NSWindowStyleMaskFullSizeContentView API_AVAILABLE(macos(10.10)) = 1 << 15,
};
typedef NS_ENUM(NSUInteger, NSBackingStoreType){
    NSBackingStoreBuffered = 2,
};
typedef NS_ENUM(NSInteger, NSWindowTitleVisibility){
    // Hides only the drawn text; the window keeps its title string.
    NSWindowTitleHidden = 1,
} API_AVAILABLE(macos(10.10));
typedef NS_ENUM(NSUInteger, NSWindowButton){
    // Passed to standardWindowButton:, which returns nil if the window's style has no such button.
    NSWindowCloseButton = 0,
    NSWindowMiniaturizeButton = 1,
    NSWindowZoomButton = 2,
};

// windowShouldClose: is asked when the user clicks the close button, but a direct call to close
// skips it. windowWillClose: comes in both cases, so cleanup belongs there and the question of
// consent in the former.
API_AVAILABLE(macos(10.0))
@protocol NSWindowDelegate <NSObject>
@optional
- (BOOL)windowShouldClose:(NSWindow*)sender API_AVAILABLE(macos(10.0));
- (void)windowWillClose:(NSNotification*)notification API_AVAILABLE(macos(10.0));
- (void)windowDidResize:(NSNotification*)notification API_AVAILABLE(macos(10.0));
- (void)windowDidDeminiaturize:(NSNotification*)notification API_AVAILABLE(macos(10.0));
- (void)windowDidExitFullScreen:(NSNotification*)notification API_AVAILABLE(macos(10.7));
- (void)windowDidChangeBackingProperties:(NSNotification*)notification API_AVAILABLE(macos(10.7));
@end

API_AVAILABLE(macos(10.0))
@interface NSWindow : NSResponder
- (instancetype)initWithContentRect:(NSRect)contentRect
                          styleMask:(NSWindowStyleMask)style
                            backing:(NSBackingStoreType)backingStoreType
                              defer:(BOOL)flag API_AVAILABLE(macos(10.0));
@property(copy) NSString* title API_AVAILABLE(macos(10.0));
// Assigning nil brings back the default colour, so reading it does not give nil.
@property(null_resettable, copy) NSColor* backgroundColor API_AVAILABLE(macos(10.0));
@property NSWindowTitleVisibility titleVisibility API_AVAILABLE(macos(10.10));
// Lets the content show behind the title bar only when the style mask also has the full-size
// content bit.
@property BOOL titlebarAppearsTransparent API_AVAILABLE(macos(10.10));
@property BOOL hasShadow API_AVAILABLE(macos(10.0));
// YES by default for a window made in code. Under ARC set it to NO, or close releases a reference
// that ARC releases again.
@property(getter=isReleasedWhenClosed) BOOL releasedWhenClosed API_AVAILABLE(macos(10.0));
// Includes the title bar, in screen coordinates; contentRectForFrameRect: gives the part left for
// content.
@property(readonly) NSRect frame API_AVAILABLE(macos(10.0));
@property(nullable, strong) __kindof NSView* contentView API_AVAILABLE(macos(10.0));
@property(nullable, weak) id<NSWindowDelegate> delegate API_AVAILABLE(macos(10.0));
@property(nullable, weak) NSView* initialFirstResponder API_AVAILABLE(macos(10.0));
- (BOOL)makeFirstResponder:(nullable NSResponder*)responder API_AVAILABLE(macos(10.0));
@property(getter=isMiniaturized, readonly) BOOL miniaturized API_AVAILABLE(macos(10.0));
// NO for a miniaturized window as well as for one ordered out, so check miniaturized to tell them
// apart.
@property(getter=isVisible, readonly) BOOL visible API_AVAILABLE(macos(10.0));
@property(getter=isKeyWindow, readonly) BOOL keyWindow API_AVAILABLE(macos(10.0));
@property(getter=isZoomed, readonly) BOOL zoomed API_AVAILABLE(macos(10.0));
@property NSWindowStyleMask styleMask API_AVAILABLE(macos(10.0));
// Nil while the window is off every screen.
@property(nullable, readonly, strong) NSScreen* screen API_AVAILABLE(macos(10.0));
// Pixels per point: at 2.0, a width of 100 points covers 200 pixels. It can change when the window
// moves to another screen.
@property(readonly) CGFloat backingScaleFactor API_AVAILABLE(macos(10.7));
@property(readonly, strong) NSAppearance* effectiveAppearance API_AVAILABLE(macos(10.14));
- (NSRect)contentRectForFrameRect:(NSRect)frameRect API_AVAILABLE(macos(10.3));
- (nullable NSButton*)standardWindowButton:(NSWindowButton)b API_AVAILABLE(macos(10.2));
- (void)center API_AVAILABLE(macos(10.0));
- (void)makeKeyAndOrderFront:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)orderOut:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)deminiaturize:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)close API_AVAILABLE(macos(10.0));
- (void)performWindowDragWithEvent:(NSEvent*)event API_AVAILABLE(macos(10.11));
// Action messages the main menu sends.
- (void)performMiniaturize:(nullable id)sender API_AVAILABLE(macos(10.0));
- (void)zoom:(nullable id)sender API_AVAILABLE(macos(10.0));
@end

// NSAlert.h
typedef NS_ENUM(NSUInteger, NSAlertStyle){
    NSAlertStyleWarning = 0,
    NSAlertStyleInformational = 1,
    NSAlertStyleCritical = 2,
};
// Buttons answer in the order they were added: 1000, 1001, 1002 and so on, so reordering the
// addButtonWithTitle: calls changes what each result means.
static const NSModalResponse NSAlertFirstButtonReturn = 1000;

API_AVAILABLE(macos(10.3))
@interface NSAlert : NSObject
@property(copy) NSString* messageText API_AVAILABLE(macos(10.3));
@property(copy) NSString* informativeText API_AVAILABLE(macos(10.3));
@property NSAlertStyle alertStyle API_AVAILABLE(macos(10.3));
- (NSButton*)addButtonWithTitle:(NSString*)title API_AVAILABLE(macos(10.3));
- (NSModalResponse)runModal API_AVAILABLE(macos(10.3));
@end

// NSMenu.h, NSMenuItem.h
API_AVAILABLE(macos(10.0))
@interface NSMenuItem : NSObject
+ (NSMenuItem*)separatorItem API_AVAILABLE(macos(10.0));
@property(nullable, strong) NSMenu* submenu API_AVAILABLE(macos(10.0));
@end

API_AVAILABLE(macos(10.0))
@interface NSMenu : NSObject
- (instancetype)initWithTitle:(NSString*)title API_AVAILABLE(macos(10.0));
- (void)addItem:(NSMenuItem*)newItem API_AVAILABLE(macos(10.0));
- (NSMenuItem*)addItemWithTitle:(NSString*)string
                         action:(nullable SEL)selector
                  keyEquivalent:(NSString*)charCode API_AVAILABLE(macos(10.0));
@end

// NSScreen.h
API_AVAILABLE(macos(10.0))
@interface NSScreen : NSObject
@property(class, readonly, nullable, strong) NSScreen* mainScreen API_AVAILABLE(macos(10.0));
@property(class, readonly, copy) NSArray<NSScreen*>* screens API_AVAILABLE(macos(10.0));
// All screens share one coordinate space, so one placed left of or below the primary screen has a
// negative origin.
@property(readonly) NSRect frame API_AVAILABLE(macos(10.0));
@property(readonly) CGFloat backingScaleFactor API_AVAILABLE(macos(10.7));
@property(readonly, copy) NSString* localizedName API_AVAILABLE(macos(10.15));
@end

// NSWorkspace.h
API_AVAILABLE(macos(10.0))
@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace API_AVAILABLE(macos(10.0));
- (BOOL)openURL:(NSURL*)url API_AVAILABLE(macos(10.0));
@end

API_AVAILABLE(macos(10.15))
@interface NSWorkspaceOpenConfiguration : NSObject
+ (instancetype)configuration API_AVAILABLE(macos(10.15));
@property(copy) NSDictionary<NSString*, NSString*>* environment API_AVAILABLE(macos(10.15));
// With NO, an instance that already runs may be brought forward instead, and the environment above
// reaches only a newly started process.
@property BOOL createsNewApplicationInstance API_AVAILABLE(macos(10.15));
@end

@interface NSWorkspace (OpeningApplications)
// The handler runs on a queue of the system's.
- (void)openApplicationAtURL:(NSURL*)applicationURL
               configuration:(NSWorkspaceOpenConfiguration*)configuration
           completionHandler:(void (^_Nullable)(NSRunningApplication* _Nullable app,
                                                NSError* _Nullable error))completionHandler
    API_AVAILABLE(macos(10.15));
@end

// NSPasteboard.h
typedef NSString* NSPasteboardType;
extern NSPasteboardType const NSPasteboardTypeString API_AVAILABLE(macos(10.6));

// Call clearContents before setString:forType:, since clearing takes ownership of the pasteboard
// and writing needs it. A result of NO means the text was not stored.
API_AVAILABLE(macos(10.0))
@interface NSPasteboard : NSObject
@property(class, readonly, strong) NSPasteboard* generalPasteboard API_AVAILABLE(macos(10.0));
- (NSInteger)clearContents API_AVAILABLE(macos(10.6));
- (BOOL)setString:(NSString*)string forType:(NSPasteboardType)dataType API_AVAILABLE(macos(10.0));
@end

NS_ASSUME_NONNULL_END
