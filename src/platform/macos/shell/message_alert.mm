#import <AppKit/AppKit.h>

#import "macos/shell/application.hpp"
#import "macos/shell/message_alert.hpp"
#import "macos/shell/ns_text.hpp"
#include "platform/version_warning.hpp"
#include "version_gate/version_warning_text.hpp"

namespace installer::platform {
namespace {

NSAlertStyle alert_style(MessageDialog::Kind kind) {
  switch (kind) {
    case MessageDialog::Kind::Warning:
      return NSAlertStyleWarning;
    case MessageDialog::Kind::Error:
      return NSAlertStyleCritical;
    case MessageDialog::Kind::Info:
      break;
  }
  return NSAlertStyleInformational;
}

}  // namespace

bool run_message_alert(const MessageDialog& dialog) {
  NSAlert* alert = [[NSAlert alloc] init];
  alert.alertStyle = alert_style(dialog.kind);
  alert.messageText = ns_string(dialog.title);
  alert.informativeText = ns_string(dialog.message);
  // The first button added is the default one, at the right.
  [alert addButtonWithTitle:ns_string(dialog.ok_label)];
  if (dialog.cancel_label) [alert addButtonWithTitle:ns_string(*dialog.cancel_label)].keyEquivalent = @"\033";
  // Aborted when the loop ends meanwhile (the window closed under it): not the accepting button.
  return run_modal_alert(alert) == NSAlertFirstButtonReturn;
}

VersionWarningChoice show_version_warning() {
  if (!start_toolkit()) return VersionWarningChoice::Ignore;
  // Before any window: the application is not in front yet, and the warning must be.
  activate_application();
  const bool quit = run_message_alert({.kind = MessageDialog::Kind::Warning,
                                       .title = version_warning::kTitle,
                                       .message = version_warning::kMessage,
                                       .ok_label = version_warning::kQuit,
                                       .cancel_label = version_warning::kIgnore});
  return quit ? VersionWarningChoice::Quit : VersionWarningChoice::Ignore;
}

}  // namespace installer::platform
