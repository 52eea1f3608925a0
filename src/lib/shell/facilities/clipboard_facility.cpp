#include "core/system_text.hpp"
#include "shell/facilities/facility.hpp"

namespace installer::shell {

void register_clipboard_facility(CommandTable& table, ClipboardWriter write) {
  // The system's clipboard takes C strings: text with a NUL would arrive cut short.
  table.add(facility("clipboard.write_text", {{"text", ArgType::String}},
                     [write = std::move(write)](const Args& args) -> Result<Json> {
                       const auto& text = args.string("text");
                       if (!is_system_text(text)) return fail(kNulByteText);
                       auto written = write(text);
                       if (!written) return fail("cannot write the clipboard: " + written.error().text);
                       return Json(nullptr);
                     }));
}

}  // namespace installer::shell
