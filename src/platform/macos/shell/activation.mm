#include "platform/activation.hpp"

#import <AppKit/AppKit.h>

namespace installer::platform {

void yield_activation_to(int process_id) {
  if (@available(macOS 14, *)) {
    NSRunningApplication* running = [NSRunningApplication runningApplicationWithProcessIdentifier:process_id];
    // The shared application is made here if need be: a second start ends before its window exists.
    if (running) [[NSApplication sharedApplication] yieldActivationToApplication:running];
  }
}

}  // namespace installer::platform
