#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/web_window.hpp"

namespace installer::platform {

// Every GTK user (the window, the version warning) starts GTK through this, never gtk_init: the web
// view's settings below are read at initialisation.
bool start_toolkit() {
  // Both shorten start-up noticeably and neither is needed here: the DMA-BUF renderer (slower to
  // start, more memory under a virtual display) and the accessibility bus. A user's own setting wins.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("NO_AT_BRIDGE", "1", 0);
  return gtk_init_check(nullptr, nullptr);
}

}  // namespace installer::platform
