#include <future>
#include <memory>
#include <optional>
#include <string>

#include "facility.hpp"
#include "main_loop.hpp"

namespace installer::platform {
namespace {

GtkMessageType message_type(const std::optional<std::string>& kind) {
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_INFO;
}

struct MessageDialogSpec {
  std::string title;
  std::string message;
  GtkMessageType type;
  std::string ok_label;
  std::optional<std::string> cancel_label;
};

// Answers once, with false when the dialog goes without a choice (its parent window was destroyed).
struct PendingAnswer {
  std::promise<bool> chosen;
  bool answered = false;

  void answer(bool accepted) {
    if (answered) return;
    answered = true;
    chosen.set_value(accepted);
  }
};
using PendingAnswerRef = std::shared_ptr<PendingAnswer>;

void on_response(GtkDialog* dialog, gint response, gpointer pending) {
  (*static_cast<PendingAnswerRef*>(pending))->answer(response == GTK_RESPONSE_ACCEPT);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_destroy(GtkWidget*, gpointer pending) { (*static_cast<PendingAnswerRef*>(pending))->answer(false); }

// Shows the dialog and returns at once; the answer comes from its signals. No nested main loop: the
// web view delivers the page's messages from the loop that runs us, and a loop nested inside that
// delivery can hold back the page's later messages until the dialog closes.
void show_message_dialog(ShellWindow& window, const MessageDialogSpec& spec, const PendingAnswerRef& pending) {
  if (!window.window()) return pending->answer(false);
  GtkWidget* dialog =
      gtk_message_dialog_new(window.window(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             spec.type, GTK_BUTTONS_NONE, "%s", spec.title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", spec.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), spec.title.c_str());
  if (spec.cancel_label) gtk_dialog_add_button(GTK_DIALOG(dialog), spec.cancel_label->c_str(), GTK_RESPONSE_CANCEL);
  GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(dialog), spec.ok_label.c_str(), GTK_RESPONSE_ACCEPT);
  // Return accepts, Escape cancels.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_widget_grab_focus(ok);

  // One reference held by the dialog's signal handlers, released when the dialog is finalized.
  auto* held = new PendingAnswerRef(pending);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), held);
  g_signal_connect_data(
      dialog, "destroy", G_CALLBACK(on_destroy), held,
      [](gpointer data, GClosure*) { delete static_cast<PendingAnswerRef*>(data); }, static_cast<GConnectFlags>(0));
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

void register_dialog_facility(CommandTable& table, ShellWindow& window) {
  // A modal message with one button, or two when a cancelling label is given; answers whether the
  // accepting button was chosen. The call waits on a background worker while the main loop shows
  // the dialog, so the page's other calls are answered meanwhile.
  auto spec = facility("dialog.message",
                       {{"title", ArgType::String},
                        {"message", ArgType::String},
                        {"kind", ArgType::OptionalString},
                        {"okLabel", ArgType::OptionalString},
                        {"cancelLabel", ArgType::OptionalString}},
                       [&window](const Args& args) -> Result<Json> {
                         MessageDialogSpec dialog{args.string("title"), args.string("message"),
                                                  message_type(args.optional_string("kind")),
                                                  args.optional_string("okLabel").value_or("OK"),
                                                  args.optional_string("cancelLabel")};
                         auto pending = std::make_shared<PendingAnswer>();
                         auto chosen = pending->chosen.get_future();
                         defer_to_main_loop([&window, dialog = std::move(dialog), pending] {
                           show_message_dialog(window, dialog, pending);
                         });
                         return Json(chosen.get());
                       });
  spec.runs = Runs::Background;
  table.add(std::move(spec));
}

}  // namespace installer::platform
