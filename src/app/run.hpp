#pragma once

namespace installer {

// The host's entry routine: relaunch from the installer's volume, or start the window and run the
// event loop. Returns the process's exit status.
int run();

}  // namespace installer
