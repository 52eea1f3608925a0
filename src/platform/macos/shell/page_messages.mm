#import "macos/shell/page_messages.hpp"

#include <string>

#import "macos/shell/ns_text.hpp"

using installer::platform::std_string;

namespace {

// "scheme://host[:port]" of the frame that sent a message; WebKit reports port 0 for the scheme's
// default one.
std::string origin_of(WKSecurityOrigin* origin) {
  std::string text = std_string(origin.protocol) + "://" + std_string(origin.host);
  if (origin.port != 0) text += ":" + std::to_string(origin.port);
  return text;
}

}  // namespace

@implementation INSPageMessages {
  installer::platform::WebWindowEvents* _events;
}

- (instancetype)initWithEvents:(installer::platform::WebWindowEvents*)events {
  if ((self = [super init])) _events = events;
  return self;
}

- (void)detach {
  _events = nullptr;
}

- (void)userContentController:(WKUserContentController*)controller didReceiveScriptMessage:(WKScriptMessage*)message {
  // Only the top document calls: the core takes every message as the top document's (on Linux the
  // sender is the view's own address). WebKit puts the handler into every frame, and a subframe such
  // as about:blank or srcdoc would carry the page's own origin past the core's check.
  if (!_events || !message.frameInfo.isMainFrame) return;
  // The page posts its calls as JSON text; anything else is not a call.
  if (![message.body isKindOfClass:[NSString class]]) return;
  _events->on_page_message(std_string(message.body), origin_of(message.frameInfo.securityOrigin));
}

@end
