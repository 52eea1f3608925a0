#pragma once
#include "gtk_web_window.hpp"

namespace installer::platform {

// Lets a WebDriver session drive the window: the session is handed the window's own view, and the
// session's closing of that view closes the window. The context must allow automation and the view
// must have been created as controlled by automation.
void serve_automation(GtkWebWindow& window);

}  // namespace installer::platform
