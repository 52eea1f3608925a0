/*
 * Wraps a command so that an activity surrounds it.
 */
#include "commands/user_activity_scope.hpp"

namespace installer {

CommandFn holding_user_activity(std::string reason, CommandFn run, UserActivityStarter start) {
  return [reason = std::move(reason), run = std::move(run), start = std::move(start)](const Args& args) {
    // Named so that it lives until run has returned; a temporary would end before run starts.
    const auto activity = start(reason);
    return run(args);
  };
}

}  // namespace installer
