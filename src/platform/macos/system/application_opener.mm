#include "platform/application_opener.hpp"

#import <AppKit/AppKit.h>
#include <dispatch/dispatch.h>

#import "macos/system/ns_string.hpp"

namespace installer::platform {

Status open_application_in_process(const std::filesystem::path& bundle,
                                   const std::vector<std::pair<std::string, std::string>>& environment) {
  @autoreleasepool {
    std::vector<NSString*> names, values;
    for (const auto& [name, value] : environment) {
      names.push_back(ns_string_from_utf8(name));
      values.push_back(ns_string_from_utf8(value));
    }
    NSWorkspaceOpenConfiguration* configuration = [NSWorkspaceOpenConfiguration configuration];
    configuration.environment = [NSDictionary dictionaryWithObjects:values.data()
                                                            forKeys:names.data()
                                                              count:names.size()];
    configuration.createsNewApplicationInstance = YES;
    NSURL* url = [NSURL fileURLWithPath:ns_string_from_utf8(bundle.native())];

    // The handler runs on a queue of the system's, never this thread: waiting here cannot block it.
    dispatch_semaphore_t done = dispatch_semaphore_create(0);
    __block NSString* failure = nil;
    [NSWorkspace.sharedWorkspace openApplicationAtURL:url
                                        configuration:configuration
                                    completionHandler:^(NSRunningApplication* application, NSError* error) {
                                      if (!application) failure = error ? error.localizedDescription : @"";
                                      dispatch_semaphore_signal(done);
                                    }];
    dispatch_semaphore_wait(done, DISPATCH_TIME_FOREVER);
    if (failure) {
      const char* text = failure.UTF8String;
      return fail(text && *text ? text : "the system started no application");
    }
    return success();
  }
}

}  // namespace installer::platform
