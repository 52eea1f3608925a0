#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/web_window.hpp"
#include "shell/launch_options.hpp"

namespace installer::platform {

// Every GTK user (the window, the version warning) starts GTK through this, never gtk_init: the web
// view's settings below are read at initialisation.
bool start_toolkit() {
  // The DMA-BUF renderer is slower to start and takes more memory under a virtual display, and is not
  // needed here. The accessibility bus is how screen readers reach the window, so it stays, except
  // for a window driven by test automation, which has no reader and starts sooner without it. A
  // user's own setting wins either way.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  if (shell::started_for_automation()) setenv("NO_AT_BRIDGE", "1", 0);
  return gtk_init_check(nullptr, nullptr);
}

}  // namespace installer::platform
