#include "navigation_policy.hpp"

namespace installer::platform {
namespace {

gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer rule) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri && (*static_cast<WebWindowSetup::NavigationRule*>(rule))(uri))
    webkit_policy_decision_use(decision);
  else
    webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void restrict_navigation(WebKitWebView* view, WebWindowSetup::NavigationRule may_navigate) {
  g_signal_connect_data(view, "decide-policy", G_CALLBACK(decide),
                        new WebWindowSetup::NavigationRule(std::move(may_navigate)),
                        [](gpointer rule, GClosure*) { delete static_cast<WebWindowSetup::NavigationRule*>(rule); },
                        static_cast<GConnectFlags>(0));
}

}  // namespace installer::platform
