#pragma once
// The application object's part that the window takes: where the user's request to quit goes.

#include <functional>

namespace installer::platform {

// While set, the user's request to quit the application (its menu, the Dock, logging out) calls
// `handler` instead of ending the process: the window decides, as for any request to close it.
void set_quit_request_handler(std::function<void()> handler);

}  // namespace installer::platform
