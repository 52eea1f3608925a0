#pragma once
#include <webkit2/webkit2.h>

#include "shell_window.hpp"

namespace installer::platform {

// Lets a WebDriver session drive the window: the session is handed the window's own view, and the
// session's closing of that view closes the window. The context must allow automation and the view
// must have been created as controlled by automation.
void serve_automation(WebKitWebContext* context, ShellWindow& window);

}  // namespace installer::platform
