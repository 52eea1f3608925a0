#pragma once
// Page -> host: the script message handler that turns the page's calls into dispatches.

#include <webkit2/webkit2.h>

#include "bridge/dispatcher.hpp"
#include "bridge/outbox.hpp"

namespace installer::platform {

class PageMessages {
 public:
  // Registers the handler on `view`'s content manager; calls are answered only while the view shows
  // the page's own origin.
  PageMessages(WebKitWebView* view, Dispatcher& dispatcher, Outbox& outbox);
  ~PageMessages();
  PageMessages(const PageMessages&) = delete;
  PageMessages& operator=(const PageMessages&) = delete;

 private:
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
  void receive(const char* text);

  WebKitWebView* view_;
  WebKitUserContentManager* manager_;
  Dispatcher& dispatcher_;
  Outbox& outbox_;
  gulong handler_ = 0;
};

}  // namespace installer::platform
