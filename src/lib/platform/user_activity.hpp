#pragma once
// Work the user started and waits for (a download, its verification, the placement): the system is
// asked not to slow the process down while it runs.

#include <memory>
#include <string>

namespace installer::platform {

// Held while the work runs; ends when destroyed. On macOS a user-initiated NSProcessInfo activity,
// which keeps App Nap (coalesced timers, a lowered priority) away while the window is covered or
// minimised; Linux desktops slow no process down so, and nothing is held there. Any thread.
class UserActivity {
 public:
  virtual ~UserActivity() = default;
};

// `reason` is shown by the system's tools (Activity Monitor's energy tab); nullptr when nothing is held.
std::unique_ptr<UserActivity> begin_user_activity(const std::string& reason);

}  // namespace installer::platform
