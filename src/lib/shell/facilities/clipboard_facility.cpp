#include "shell/facilities/facility.hpp"

namespace installer::shell {

void register_clipboard_facility(CommandTable& table) {
  // The window's permissions grant writing the clipboard only, and the page never writes; reading
  // is refused.
  table.add(refused_facility("clipboard.read_text"));
}

}  // namespace installer::shell
