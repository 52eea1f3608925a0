/*
 * Lets a WebKit automation session drive the existing window. When a session starts it is given
 * the application's name and version, and its request for a web view is answered with the window's
 * own view instead of a new one.
 */
#include "automation.hpp"

#include <cstdio>

#include "identity.hpp"

namespace installer::platform {
namespace {

void set_application_info(WebKitAutomationSession* session) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, identity::kExecutable);
  guint64 major = 0, minor = 0, micro = 0;
  // Parts missing from the version text keep their 0, so "1.4" is reported as 1.4.0.
  std::sscanf(identity::kVersion, "%" G_GUINT64_FORMAT ".%" G_GUINT64_FORMAT ".%" G_GUINT64_FORMAT, &major, &minor, &micro);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference, so the local one is released.
  webkit_application_info_unref(info);
}

}  // namespace

void serve_automation(GtkWebWindow& window) {
  // The handlers receive the window as a bare pointer, so it must still exist whenever one of
  // these signals fires.
  g_signal_connect(window.context(), "automation-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer shell) {
                     set_application_info(session);
                     g_signal_connect(session, "create-web-view",
                                      G_CALLBACK(+[](WebKitAutomationSession*, gpointer shell) -> WebKitWebView* {
                                        return static_cast<GtkWebWindow*>(shell)->view();
                                      }),
                                      shell);
                   }),
                   &window);
  // The session waits for the view to be gone before it answers, so the window goes at once.
  g_signal_connect(window.view(), "close", G_CALLBACK(+[](WebKitWebView*, gpointer shell) {
                     static_cast<GtkWebWindow*>(shell)->destroy();
                   }),
                   &window);
}

}  // namespace installer::platform
