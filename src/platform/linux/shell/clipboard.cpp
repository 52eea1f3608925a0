#include <gtk/gtk.h>

#include "platform/clipboard.hpp"

namespace installer::platform {

Status write_clipboard_text(const std::string& text) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return fail("no display");
  GtkClipboard* clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
  // The process owns the text until it ends; a clipboard manager, where the desktop runs one, takes
  // a copy that outlives it (nothing happens without one).
  gtk_clipboard_store(clipboard);
  return success();
}

}  // namespace installer::platform
