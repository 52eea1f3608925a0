#pragma once
#include <gtk/gtk.h>

#include "platform/web_window.hpp"

namespace installer::platform {

// Runs `dialog` modally over `parent` (which may be gone already); true when it was accepted.
bool run_message_dialog(GtkWindow* parent, const MessageDialog& dialog);

}  // namespace installer::platform
