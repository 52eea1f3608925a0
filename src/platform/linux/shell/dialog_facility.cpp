#include "facility.hpp"

namespace installer::platform {
namespace {

GtkMessageType message_type(const std::optional<std::string>& kind) {
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_INFO;
}

}  // namespace

void register_dialog_facility(CommandTable& table, ShellWindow& window) {
  // A modal message with one button, or two when a cancelling label is given; answers whether the
  // accepting button was chosen.
  table.add(facility("dialog.message",
                     {{"title", ArgType::String},
                      {"message", ArgType::String},
                      {"kind", ArgType::OptionalString},
                      {"okLabel", ArgType::OptionalString},
                      {"cancelLabel", ArgType::OptionalString}},
                     [&window](const Args& args) -> Result<Json> {
                       GtkWidget* dialog = gtk_message_dialog_new(
                           window.window(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                           message_type(args.optional_string("kind")), GTK_BUTTONS_NONE, "%s",
                           args.string("title").c_str());
                       gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                                                args.string("message").c_str());
                       gtk_window_set_title(GTK_WINDOW(dialog), args.string("title").c_str());
                       if (auto cancel = args.optional_string("cancelLabel"))
                         gtk_dialog_add_button(GTK_DIALOG(dialog), cancel->c_str(), GTK_RESPONSE_CANCEL);
                       GtkWidget* ok = gtk_dialog_add_button(
                           GTK_DIALOG(dialog), args.optional_string("okLabel").value_or("OK").c_str(), GTK_RESPONSE_ACCEPT);
                       // Return accepts, Escape cancels.
                       gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
                       gtk_widget_grab_focus(ok);
                       // Held across the run: closing the window destroys the dialog with it.
                       g_object_ref(dialog);
                       const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
                       gtk_widget_destroy(dialog);
                       g_object_unref(dialog);
                       return Json(response == GTK_RESPONSE_ACCEPT);
                     }));
}

}  // namespace installer::platform
