#pragma once
// The window shell: the window "main" on the embedded page, answering the page's calls.

#include "bridge/command_table.hpp"

namespace installer::shell {

// Opens the window on the embedded page, answers the page's calls from `table` (host commands) plus
// the shell's own facilities, and runs the event loop. When the loop ends (the window has closed)
// the process ends with status 0, without waiting for background calls still running.
[[noreturn]] void run_window_shell(CommandTable& table);

// Brings the window back to the user: leaves the minimised state, shows it and gives it the keyboard
// focus; nothing when there is no window. Safe from any thread; the work happens on the main loop.
void present_main_window();

}  // namespace installer::shell
