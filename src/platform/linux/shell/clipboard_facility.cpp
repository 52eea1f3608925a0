#include "facility.hpp"
#include "glib_owner.hpp"

namespace installer::platform {

void register_clipboard_facility(CommandTable& table) {
  // The shell can read the clipboard, but the window's permissions grant writing only, and the page
  // never writes; so reading is refused.
  table.add(facility(
      "clipboard.read_text", {},
      [](const Args&) -> Result<Json> {
        GCharOwner text(gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)));
        return text ? Json(text.get()) : Json(nullptr);
      },
      Grant::NotGranted));
}

}  // namespace installer::platform
