#import "macos/shell/page_navigation.hpp"

#include <utility>

#import "macos/shell/ns_text.hpp"

using installer::platform::std_string;
using installer::platform::WebWindowEvents;

@implementation INSPageNavigation {
  installer::platform::WebWindowSetup::NavigationRule _mayNavigate;
  WebWindowEvents* _events;
}

- (instancetype)initWithRule:(installer::platform::WebWindowSetup::NavigationRule)mayNavigate
                      events:(WebWindowEvents*)events {
  if ((self = [super init])) {
    _mayNavigate = std::move(mayNavigate);
    _events = events;
  }
  return self;
}

- (void)detach {
  _events = nullptr;
}

// Any frame's navigation; one without a target frame would open a new window, which never happens.
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)action
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decide {
  const bool allowed = action.targetFrame != nil && _mayNavigate(std_string(action.request.URL.absoluteString));
  decide(allowed ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}

// Reported for the top frame only.
- (void)webView:(WKWebView*)webView didCommitNavigation:(WKNavigation*)navigation {
  if (_events) _events->on_page_committed();
}

// WebKit tells no reason on this path; a process ended for its memory is reported as a crash too.
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView {
  if (_events) _events->on_web_process_lost(WebWindowEvents::Loss::Crashed);
}

- (WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)action
                    windowFeatures:(WKWindowFeatures*)features {
  return nil;
}

@end
