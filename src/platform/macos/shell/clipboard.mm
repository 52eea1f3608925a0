#import <AppKit/AppKit.h>

#import "macos/shell/ns_text.hpp"
#include "platform/clipboard.hpp"

namespace installer::platform {

Status write_clipboard_text(const std::string& text) {
  NSPasteboard* pasteboard = NSPasteboard.generalPasteboard;
  // The pasteboard takes new contents only after it has been cleared; that also drops what was there
  // in every other type, so no application pastes the old contents in another form.
  [pasteboard clearContents];
  if (![pasteboard setString:ns_string(text) forType:NSPasteboardTypeString]) return fail("the pasteboard refused it");
  return success();
}

}  // namespace installer::platform
