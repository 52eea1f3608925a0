#include "page_messages.hpp"

#include <cstdio>
#include <string>

#include "glib_owner.hpp"
#include "page/page_contract.hpp"
#include "page_origin.hpp"

namespace installer::platform {

PageMessages::PageMessages(WebKitWebView* view, Dispatcher& dispatcher, Outbox& outbox)
    : view_(view),
      manager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view)))),
      dispatcher_(dispatcher),
      outbox_(outbox) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  const std::string signal = std::string("script-message-received::") + page::kMessageHandler;
  handler_ = g_signal_connect(manager_, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler(manager_, page::kMessageHandler);
}

PageMessages::~PageMessages() {
  g_signal_handler_disconnect(manager_, handler_);
  webkit_user_content_manager_unregister_script_message_handler(manager_, page::kMessageHandler);
  g_object_unref(manager_);
  if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void PageMessages::on_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) return;
  GCharOwner text(jsc_value_to_string(value));
  static_cast<PageMessages*>(self)->receive(text.get());
}

void PageMessages::receive(const char* text) {
  // Only the embedded page may call; navigation elsewhere is refused, this keeps it that way for
  // anything that slips past.
  if (!view_ || !is_page_origin(webkit_web_view_get_uri(view_))) return;
  Json call = Json::parse(text, nullptr, false);
  if (!call.is_object() || !call.contains("id") || !call["id"].is_string() || !call.contains("cmd") ||
      !call["cmd"].is_string()) {
    std::fprintf(stderr, "ignored a malformed call from the page\n");
    return;
  }
  const Json args = call.contains("args") ? call["args"] : Json::object();
  dispatcher_.dispatch_to_page(outbox_, call["id"].get<std::string>(), call["cmd"].get<std::string>(), args);
}

}  // namespace installer::platform
