#pragma once
#include <gtk/gtk.h>

#include "platform/web_window.hpp"

namespace installer::platform {

// What GTK knows of `window` and the display it is on, in GDK's coordinates: logical pixels from the
// top left of the screen, which are the points the interface asks for.
WindowState read_window_state(GtkWindow* window);

}  // namespace installer::platform
