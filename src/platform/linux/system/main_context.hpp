#pragma once

#include <functional>

namespace installer::platform {

// Runs `task` once on GLib's default main context, which the window's event loop runs; callable from
// any thread. The system layer needs it without the window (second starts arrive on a reader thread).
void post_to_main_context(std::function<void()> task);

}  // namespace installer::platform
