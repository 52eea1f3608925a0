// Preloaded into the real host (LD_PRELOAD) by the files-and-system suite. After SIGUSR2, once the
// page has sent the host a message (by then the web engine's JavaScript library runs in the host and
// has set its own fault handlers), the host's main thread recurses inside its event loop until its
// stack runs out: a real main-thread stack overflow in the real window. Nothing of this is in the
// product.

#include <dlfcn.h>
#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> g_page_called{false};

// The volatile buffer keeps every frame real; the limit is never reached.
int descend(int depth, int limit) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == limit) return frame[0];
  return descend(depth + 1, limit) + frame[0];
}

gboolean overflow_once_called(gpointer) {
  if (!g_page_called) return G_SOURCE_CONTINUE;
  std::printf("%d\n", descend(0, -1));
  return G_SOURCE_REMOVE;
}

gboolean on_usr2(gpointer) {
  g_timeout_add(100, overflow_once_called, nullptr);
  return G_SOURCE_REMOVE;
}

__attribute__((constructor)) void arm() {
  // Only the host itself: its web processes and its crash reporter start without it.
  unsetenv("LD_PRELOAD");
  g_unix_signal_add(SIGUSR2, on_usr2, nullptr);
}

}  // namespace

// The host reads every page message through this; noted, then passed on.
extern "C" JSCValue* webkit_javascript_result_get_js_value(WebKitJavascriptResult* result) {
  using Get = JSCValue* (*)(WebKitJavascriptResult*);
  static const auto next = reinterpret_cast<Get>(dlsym(RTLD_NEXT, "webkit_javascript_result_get_js_value"));
  g_page_called = true;
  return next(result);
}
