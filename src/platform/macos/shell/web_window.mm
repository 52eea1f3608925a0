#import <WebKit/WebKit.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "config/main_window.hpp"
#include "page/script_literal.hpp"
#import "macos/shell/application.hpp"
#import "macos/shell/main_window.hpp"
#import "macos/shell/message_alert.hpp"
#import "macos/shell/ns_text.hpp"
#import "macos/shell/page_files.hpp"
#import "macos/shell/page_messages.hpp"
#import "macos/shell/page_navigation.hpp"
#import "macos/shell/preferred_language.hpp"
#import "macos/shell/window_delegate.hpp"
#import "macos/shell/window_state.hpp"
#include "platform/web_window.hpp"

namespace installer::platform {
namespace {

// Top frame only, before any of the document's own scripts.
WKUserScript* document_start_script(const std::string& source) {
  return [[WKUserScript alloc] initWithSource:ns_string(source)
                                injectionTime:WKUserScriptInjectionTimeAtDocumentStart
                             forMainFrameOnly:YES];
}

std::optional<std::string> failure_of(NSError* error) {
  if (!error) return std::nullopt;
  return std_string(error.localizedDescription);
}

class MacWebWindow final : public WebWindow {
 public:
  MacWebWindow(const WebWindowSetup& setup, WebWindowEvents& events);
  ~MacWebWindow() override;
  MacWebWindow(const MacWebWindow&) = delete;
  MacWebWindow& operator=(const MacWebWindow&) = delete;

  void load(const std::string& url) override;
  void evaluate(const std::string& function_body, const std::string& parameter, std::string argument,
                EvaluationDone done) override;
  void show() override;
  void hide() override;
  void focus() override;
  void unminimize() override;
  void toggle_maximize() override;
  WindowState state() const override;
  void start_dragging() override;
  void destroy() override;
  bool message_dialog(const MessageDialog& dialog) override;

 private:
  void track_left_button(NSEvent* event);
  bool request_quit();
  void take_keyboard();
  void on_closed();
  void detach();

  WebWindowEvents& events_;
  NSString* message_handler_;
  WKUserContentController* content_;
  INSPageMessages* messages_;
  INSPageNavigation* navigation_;
  INSWindowDelegate* window_delegate_;
  NSWindow* window_;
  WKWebView* view_;
  id mouse_monitor_;
  // The left button's press on the window while it is down: a drag starts from it.
  NSEvent* pressed_ = nil;
  bool open_ = true;
};

MacWebWindow::MacWebWindow(const WebWindowSetup& setup, WebWindowEvents& events)
    : events_(events), message_handler_(ns_string(setup.message_handler)) {
  messages_ = [[INSPageMessages alloc] initWithEvents:&events];
  navigation_ = [[INSPageNavigation alloc] initWithRule:setup.may_navigate events:&events];

  WKWebViewConfiguration* configuration = [[WKWebViewConfiguration alloc] init];
  // Local storage lives under the bundle identifier, which the copy on the disk image and its
  // relaunched copy share.
  configuration.websiteDataStore = [WKWebsiteDataStore defaultDataStore];
  [configuration setURLSchemeHandler:[[INSPageFiles alloc] initWithServe:setup.serve_page_file]
                        forURLScheme:ns_string(setup.page_scheme)];
  content_ = configuration.userContentController;
  // WebKit has no setting for the languages a page is told; the page reads navigator.language.
  [content_ addUserScript:document_start_script(page::preferred_language_script(preferred_language_tag()))];
  [content_ addUserScript:document_start_script(setup.startup_script)];
  [content_ addScriptMessageHandler:messages_ name:message_handler_];
  // WKWebView offers no WebDriver session of its own; setup.automation has nothing to turn on here.

  window_ = make_main_window(setup.background_rgb);
  view_ = [[WKWebView alloc] initWithFrame:NSMakeRect(0, 0, config::kMainWindowWidth, config::kMainWindowHeight)
                             configuration:configuration];
  view_.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
  view_.navigationDelegate = navigation_;
  view_.UIDelegate = navigation_;
  window_.contentView = view_;
  // Keys go to the page from the start: Return and Tab reach it without a click first.
  window_.initialFirstResponder = view_;
  window_delegate_ = [[INSWindowDelegate alloc] initWithWillClose:[this] { on_closed(); }];
  window_.delegate = window_delegate_;

  mouse_monitor_ = [NSEvent addLocalMonitorForEventsMatchingMask:NSEventMaskLeftMouseDown | NSEventMaskLeftMouseUp
                                                         handler:^NSEvent*(NSEvent* event) {
                                                           track_left_button(event);
                                                           return event;
                                                         }];
  set_quit_request_handler([this] { return request_quit(); });
}

MacWebWindow::~MacWebWindow() {
  if (open_) {
    open_ = false;
    detach();
    window_.delegate = nil;  // no event after the owner has gone
    [window_ close];
  }
  view_.navigationDelegate = nil;
  view_.UIDelegate = nil;
}

// Nothing reaches the core any more, and nothing holds the window from the application's side.
void MacWebWindow::detach() {
  set_quit_request_handler(nullptr);
  if (mouse_monitor_) [NSEvent removeMonitor:mouse_monitor_];
  mouse_monitor_ = nil;
  pressed_ = nil;
  [messages_ detach];
  [navigation_ detach];
  [content_ removeScriptMessageHandlerForName:message_handler_];
  [view_ stopLoading];
}

void MacWebWindow::on_closed() {
  if (!open_) return;
  open_ = false;
  detach();
  events_.on_window_destroyed();
}

void MacWebWindow::track_left_button(NSEvent* event) {
  if (event.window != window_) return;
  pressed_ = event.type == NSEventTypeLeftMouseDown ? event : nil;
}

// True when the window has closed; false when the page decides (it destroys the window if it agrees).
bool MacWebWindow::request_quit() {
  if (!open_) return true;
  if (!events_.on_close_requested()) return false;
  [window_ close];
  return true;
}

// The view gets the keys (Return, Tab, typing), not the window; the web view hands them to the page's
// focused element. Nothing changes when it has them already.
void MacWebWindow::take_keyboard() { [window_ makeFirstResponder:view_]; }

void MacWebWindow::load(const std::string& url) {
  NSURL* address = [NSURL URLWithString:ns_string(url)];
  if (open_ && address) [view_ loadRequest:[NSURLRequest requestWithURL:address]];
}

void MacWebWindow::evaluate(const std::string& function_body, const std::string& parameter, std::string argument,
                            EvaluationDone done) {
  if (!open_) return;
  void (^finished)(id, NSError*) = ^(id, NSError* error) {
    done(failure_of(error));
  };
  if (@available(macOS 11, *)) {
    [view_ callAsyncJavaScript:ns_string(function_body)
                     arguments:@{ns_string(parameter) : ns_string(argument)}
                       inFrame:nil
                inContentWorld:WKContentWorld.pageWorld
             completionHandler:finished];
  } else {
    // Before macOS 11 only a script can be evaluated: the argument goes in as a string literal.
    [view_ evaluateJavaScript:ns_string(page::async_call_script(function_body, parameter, argument))
            completionHandler:finished];
  }
}

void MacWebWindow::show() {
  if (!open_) return;
  [window_ makeKeyAndOrderFront:nil];
  take_keyboard();
}

void MacWebWindow::hide() {
  if (open_) [window_ orderOut:nil];
}

void MacWebWindow::focus() {
  if (!open_) return;
  activate_application();
  [window_ makeKeyAndOrderFront:nil];
  take_keyboard();
}

void MacWebWindow::unminimize() {
  if (open_ && window_.miniaturized) [window_ deminiaturize:nil];
}

void MacWebWindow::toggle_maximize() {
  // The zoom control's own action: between the standard (largest) frame and the user's.
  if (open_) [window_ zoom:nil];
}

WindowState MacWebWindow::state() const { return open_ ? read_window_state(window_) : WindowState{}; }

void MacWebWindow::start_dragging() {
  // The page asks after its own mouse-down handler has run: the press is still the current one as
  // long as the button is down.
  if (!open_ || !pressed_ || (NSEvent.pressedMouseButtons & 1) == 0) return;
  [window_ performWindowDragWithEvent:pressed_];
  pressed_ = nil;
}

void MacWebWindow::destroy() {
  if (open_) [window_ close];
}

bool MacWebWindow::message_dialog(const MessageDialog& dialog) { return run_message_alert(dialog); }

}  // namespace

std::unique_ptr<WebWindow> open_web_window(const WebWindowSetup& setup, WebWindowEvents& events) {
  return std::make_unique<MacWebWindow>(setup, events);
}

}  // namespace installer::platform
