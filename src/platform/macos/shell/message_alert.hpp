#pragma once
// Modal message dialogs. Objective-C++.

#include "platform/web_window.hpp"

namespace installer::platform {

// Runs the application's loop until a button is chosen; true for the accepting one (Return). The
// cancelling one, when there is one, also answers Escape.
bool run_message_alert(const MessageDialog& dialog);

}  // namespace installer::platform
