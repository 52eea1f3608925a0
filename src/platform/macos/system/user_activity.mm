#include "platform/user_activity.hpp"

#import <Foundation/Foundation.h>

#import "macos/system/ns_string.hpp"

namespace installer::platform {
namespace {

// The token NSProcessInfo hands out, ended with the object.
class ProcessActivity final : public UserActivity {
 public:
  explicit ProcessActivity(id<NSObject> token) : token_(token) {}
  ~ProcessActivity() override {
    @autoreleasepool {
      [NSProcessInfo.processInfo endActivity:token_];
    }
  }
  ProcessActivity(const ProcessActivity&) = delete;
  ProcessActivity& operator=(const ProcessActivity&) = delete;

 private:
  id<NSObject> token_;
};

}  // namespace

std::unique_ptr<UserActivity> begin_user_activity(const std::string& reason) {
  // Commands run on worker threads, which have no autorelease pool of their own.
  @autoreleasepool {
    // User-initiated: App Nap stays away, and so does idle system sleep, which would stop a download
    // the user is waiting for as surely.
    id<NSObject> token = [NSProcessInfo.processInfo beginActivityWithOptions:NSActivityUserInitiated
                                                                      reason:ns_string_from_utf8(reason)];
    if (!token) return nullptr;
    return std::make_unique<ProcessActivity>(token);
  }
}

}  // namespace installer::platform
