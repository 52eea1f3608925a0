#pragma once
#include <filesystem>

namespace installer::platform {

// The user's own temporary directory: TMPDIR on macOS (private to the user there); on Linux
// XDG_RUNTIME_DIR, else TMPDIR, else /tmp.
std::filesystem::path user_temp_dir();

}  // namespace installer::platform
