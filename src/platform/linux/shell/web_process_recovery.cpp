/*
 * Reloads the start page when the web process dies, up to a fixed number of times for each view.
 */
#include "web_process_recovery.hpp"

#include <cstdio>

#include "page/page_contract.hpp"

namespace installer::platform {
namespace {

constexpr int kMaxReloads = 3;

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer reloads_data) {
  // The process was ended by a call from this program, so there is nothing to recover from.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit" : "crashed";
  int& reloads = *static_cast<int*>(reloads_data);
  if (reloads >= kMaxReloads) {
    std::fprintf(stderr, "the page's web process %s again; not reloading it any more\n", why);
    return;
  }
  // The count is never reset: deaths one to three reload the page, the fourth only logs.
  ++reloads;
  std::fprintf(stderr, "the page's web process %s; loading the page again\n", why);
  webkit_web_view_load_uri(view, page::kStartUrl);
}

}  // namespace

void recover_from_web_process_crashes(WebKitWebView* view) {
  // The counter belongs to the signal connection, whose destroy notify deletes it when the handler
  // goes away with the view.
  g_signal_connect_data(view, "web-process-terminated", G_CALLBACK(on_terminated), new int(0),
                        [](gpointer reloads, GClosure*) { delete static_cast<int*>(reloads); },
                        static_cast<GConnectFlags>(0));
}

}  // namespace installer::platform
