#pragma once

namespace installer::platform {

// Initialises GTK once for the process, with the web view's lean settings in place first (they are
// read at initialisation). False when there is no display. Every GTK user calls this, not gtk_init.
bool start_toolkit();

}  // namespace installer::platform
