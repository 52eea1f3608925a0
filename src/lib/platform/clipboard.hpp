#pragma once
// The desktop's clipboard, which the page may write text to (never read). Main thread.

#include <string>

#include "core/result.hpp"

namespace installer::platform {

// Puts `text` (UTF-8, no NUL byte) on the clipboard as plain text, kept there after the process ends
// where the desktop can keep it.
Status write_clipboard_text(const std::string& text);

}  // namespace installer::platform
