#pragma once
// The texts of the warning shown before any window on a system that is too old.

namespace installer::version_warning {

inline constexpr const char* kTitle = "WARNING";
inline constexpr const char* kMessage = "The system version is too low, please upgrade the system.";
inline constexpr const char* kQuit = "Quit";      // the accepting, default button
inline constexpr const char* kIgnore = "Ignore";  // the cancelling one

}  // namespace installer::version_warning
