#pragma once
// The installer's one window, as the page's layout expects it.

namespace installer::config {

inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kMainWindowTitle = "Installer";
inline constexpr int kMainWindowWidth = 600;   // content size in logical points
inline constexpr int kMainWindowHeight = 400;

}  // namespace installer::config
