/*
 * Registers three dialog commands that share one builder and differ in their names and default
 * button labels. When a command runs, its handler takes the window from the session, fills in
 * missing labels and answers with the dialog's result as JSON.
 */
#include "shell/facilities/facility.hpp"

namespace installer::shell {
namespace {

// An absent kind and any unknown text both give Info; comparing an empty optional with a string is
// simply false.
platform::MessageDialog::Kind dialog_kind(const std::optional<std::string>& kind) {
  if (kind == "warning") return platform::MessageDialog::Kind::Warning;
  if (kind == "error") return platform::MessageDialog::Kind::Error;
  return platform::MessageDialog::Kind::Info;
}

// A modal dialog over the window; answers whether the accepting button was chosen. Without the
// second default label there is one button, unless the page names a cancelling label itself.
CommandSpec dialog(std::string name, PageSession& session, const char* ok_default, const char* cancel_default) {
  // The session is captured by reference and must outlive the table entry. The default labels are
  // kept as bare pointers, which suits the string literals given at registration.
  return facility(std::move(name),
                  {{"title", ArgType::String},
                   {"message", ArgType::String},
                   {"kind", ArgType::OptionalString},
                   {"okLabel", ArgType::OptionalString},
                   {"cancelLabel", ArgType::OptionalString}},
                  [&session, ok_default, cancel_default](const Args& args) -> Result<Json> {
                    auto* window = session.window();
                    // With no window nothing is shown, and the page gets the same false as for a
                    // declined dialog.
                    if (!window) return Json(false);
                    auto cancel = args.optional_string("cancelLabel");
                    // Without cancelLabel, dialog.ask gets "No", while dialog.message has a null
                    // default and stays without a second label.
                    if (!cancel && cancel_default) cancel = cancel_default;
                    return Json(window->message_dialog({dialog_kind(args.optional_string("kind")),
                                                        args.string("title"), args.string("message"),
                                                        args.optional_string("okLabel").value_or(ok_default),
                                                        std::move(cancel)}));
                  });
}

}  // namespace

void register_dialog_facility(CommandTable& table, PageSession& session) {
  table.add(dialog("dialog.message", session, "OK", nullptr));
  table.add(dialog("dialog.ask", session, "Yes", "No"));
  table.add(dialog("dialog.confirm", session, "OK", "Cancel"));
}

}  // namespace installer::shell
