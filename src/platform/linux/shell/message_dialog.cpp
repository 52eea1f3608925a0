#include "message_dialog.hpp"

namespace installer::platform {
namespace {

GtkMessageType message_type(MessageDialog::Kind kind) {
  switch (kind) {
    case MessageDialog::Kind::Warning: return GTK_MESSAGE_WARNING;
    case MessageDialog::Kind::Error: return GTK_MESSAGE_ERROR;
    case MessageDialog::Kind::Info: break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

bool run_message_dialog(GtkWindow* parent, const MessageDialog& message) {
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             message_type(message.kind), GTK_BUTTONS_NONE, "%s", message.title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", message.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), message.title.c_str());
  if (message.cancel_label) gtk_dialog_add_button(GTK_DIALOG(dialog), message.cancel_label->c_str(), GTK_RESPONSE_CANCEL);
  GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(dialog), message.ok_label.c_str(), GTK_RESPONSE_ACCEPT);
  // Return accepts, Escape cancels.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_widget_grab_focus(ok);
  // Held across the run: closing the window destroys the dialog with it.
  g_object_ref(dialog);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  return response == GTK_RESPONSE_ACCEPT;
}

}  // namespace installer::platform
