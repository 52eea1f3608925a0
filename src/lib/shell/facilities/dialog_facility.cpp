#include "shell/facilities/facility.hpp"

namespace installer::shell {
namespace {

platform::MessageDialog::Kind dialog_kind(const std::optional<std::string>& kind) {
  if (kind == "warning") return platform::MessageDialog::Kind::Warning;
  if (kind == "error") return platform::MessageDialog::Kind::Error;
  return platform::MessageDialog::Kind::Info;
}

}  // namespace

void register_dialog_facility(CommandTable& table, PageSession& session) {
  // A modal message with one button, or two when a cancelling label is given; answers whether the
  // accepting button was chosen.
  table.add(facility("dialog.message",
                     {{"title", ArgType::String},
                      {"message", ArgType::String},
                      {"kind", ArgType::OptionalString},
                      {"okLabel", ArgType::OptionalString},
                      {"cancelLabel", ArgType::OptionalString}},
                     [&session](const Args& args) -> Result<Json> {
                       auto* window = session.window();
                       if (!window) return Json(false);
                       return Json(window->message_dialog({dialog_kind(args.optional_string("kind")),
                                                           args.string("title"), args.string("message"),
                                                           args.optional_string("okLabel").value_or("OK"),
                                                           args.optional_string("cancelLabel")}));
                     }));
}

}  // namespace installer::shell
