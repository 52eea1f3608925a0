#pragma once
// Handing the focus to the running copy when a second start of the installer hands over to it.

namespace installer::platform {

// Lets the process `process_id` take the activation it asks for next. On macOS 14 and later
// activation is cooperative, and a running copy's `activate` is granted only after the active
// application (this second start, just launched) yields to it; nothing before 14, where `activate`
// takes it, and nothing on Linux. Main thread, before the handover.
void yield_activation_to(int process_id);

}  // namespace installer::platform
