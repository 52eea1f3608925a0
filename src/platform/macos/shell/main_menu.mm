#import <AppKit/AppKit.h>

#include <string>

#include "identity.hpp"
#import "macos/shell/main_menu.hpp"
#import "macos/shell/ns_text.hpp"

namespace installer::platform {
namespace {

// A menu of the bar; its items are sent along the responder chain (no target).
NSMenu* add_menu(NSMenu* bar, NSString* title) {
  NSMenu* menu = [[NSMenu alloc] initWithTitle:title];
  [bar addItemWithTitle:title action:nil keyEquivalent:@""].submenu = menu;
  return menu;
}

}  // namespace

void install_main_menu() {
  const std::string product = identity::kProductName;
  NSMenu* bar = [[NSMenu alloc] initWithTitle:@""];

  NSMenu* application = add_menu(bar, ns_string(product));
  [application addItemWithTitle:ns_string("Hide " + product) action:@selector(hide:) keyEquivalent:@"h"];
  [application addItem:[NSMenuItem separatorItem]];
  [application addItemWithTitle:ns_string("Quit " + product) action:@selector(terminate:) keyEquivalent:@"q"];

  NSMenu* edit = add_menu(bar, @"Edit");
  [edit addItemWithTitle:@"Cut" action:@selector(cut:) keyEquivalent:@"x"];
  [edit addItemWithTitle:@"Copy" action:@selector(copy:) keyEquivalent:@"c"];
  [edit addItemWithTitle:@"Paste" action:@selector(paste:) keyEquivalent:@"v"];
  [edit addItemWithTitle:@"Select All" action:@selector(selectAll:) keyEquivalent:@"a"];

  NSMenu* window = add_menu(bar, @"Window");
  [window addItemWithTitle:@"Minimize" action:@selector(performMiniaturize:) keyEquivalent:@"m"];

  NSApp.mainMenu = bar;
}

}  // namespace installer::platform
