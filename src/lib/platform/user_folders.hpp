#pragma once
// The user's own folders, as the system names them; nothing when it names none.

#include <filesystem>
#include <optional>

namespace installer::platform {

std::optional<std::filesystem::path> home_folder();

// Where programs keep the user's settings (macOS: Application Support; Linux: XDG config home).
std::optional<std::filesystem::path> config_folder();

// Where programs keep caches they can rebuild (macOS: ~/Library/Caches; Linux: XDG cache home).
std::optional<std::filesystem::path> cache_folder();

}  // namespace installer::platform
