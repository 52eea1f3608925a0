#pragma once
// The long commands the user waits for hold a user activity while they run (platform/user_activity.hpp),
// so that a covered or minimised window does not slow the download, its check or the placement down.

#include <functional>
#include <memory>
#include <string>

#include "bridge/command.hpp"
#include "platform/user_activity.hpp"

namespace installer {

// Starts an activity; the platform's begin_user_activity, or a test's stand-in.
using UserActivityStarter = std::function<std::unique_ptr<platform::UserActivity>(const std::string& reason)>;

// The reasons the system's tools show.
inline constexpr const char* kDownloadActivity = "Downloading the application";
inline constexpr const char* kVerifyActivity = "Verifying the downloaded application";
inline constexpr const char* kPlacementActivity = "Installing the application";

// `run`, holding an activity named `reason` from before it starts until it has answered.
CommandFn holding_user_activity(std::string reason, CommandFn run, UserActivityStarter start);

}  // namespace installer
