#include "platform/user_activity.hpp"

namespace installer::platform {

// Linux desktops do not slow down a process whose window is covered or minimised: nothing to hold.
std::unique_ptr<UserActivity> begin_user_activity(const std::string&) { return nullptr; }

}  // namespace installer::platform
