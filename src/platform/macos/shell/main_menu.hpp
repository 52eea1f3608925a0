#pragma once
// The application's menu bar. Objective-C++.

namespace installer::platform {

// The menus a Mac application is expected to have, and with them the standard shortcuts: Hide and
// Quit, Cut, Copy, Paste and Select All (a web view's text fields get them only through the menu),
// Minimize.
void install_main_menu();

}  // namespace installer::platform
