/*
 * Shows the version warning as a modal dialog that runs its own main loop, and turns the answer
 * into a choice; without a display the choice is Ignore.
 */
#include <gtk/gtk.h>

#include "platform/version_warning.hpp"
#include "platform/web_window.hpp"
#include "version_gate/version_warning_text.hpp"

namespace installer::platform {
namespace {

// Owns the dialog's toplevel, which GTK keeps alive until it is destroyed.
struct DialogOwner {
  GtkWidget* dialog;
  ~DialogOwner() { gtk_widget_destroy(dialog); }
};

}  // namespace

VersionWarningChoice show_version_warning() {
  if (!start_toolkit()) return VersionWarningChoice::Ignore;
  // The "%s" keeps a percent sign in the message from being read as a format.
  DialogOwner owner{gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", version_warning::kMessage)};
  gtk_window_set_title(GTK_WINDOW(owner.dialog), version_warning::kTitle);
  gtk_window_set_position(GTK_WINDOW(owner.dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_add_buttons(GTK_DIALOG(owner.dialog), version_warning::kIgnore, GTK_RESPONSE_CANCEL, version_warning::kQuit,
                         GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(owner.dialog), GTK_RESPONSE_ACCEPT);
  const int response = gtk_dialog_run(GTK_DIALOG(owner.dialog));
  // Closing the dialog with Escape or from the window manager gives a different response from
  // either button, and so counts as Ignore.
  return response == GTK_RESPONSE_ACCEPT ? VersionWarningChoice::Quit : VersionWarningChoice::Ignore;
}

}  // namespace installer::platform
