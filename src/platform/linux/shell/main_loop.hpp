#pragma once
#include <functional>

namespace installer::platform {

// Queues `task` to run once on the main loop, from any thread. It always runs later, never inside
// the caller, so GTK objects can be torn down safely from their own signal handlers.
void defer_to_main_loop(std::function<void()> task);

}  // namespace installer::platform
