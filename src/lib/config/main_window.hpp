#pragma once
// The installer's one window, as the page's layout expects it.

namespace installer::config {

inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kMainWindowTitle = "Installer";
inline constexpr int kMainWindowWidth = 600;   // content size in logical points
inline constexpr int kMainWindowHeight = 400;
// Where a platform that draws its own window controls puts them, in points from the window's top left:
// below the content, out of sight. The page draws its own close control and drag regions.
inline constexpr int kSystemControlsX = 0;
inline constexpr int kSystemControlsY = 500;

}  // namespace installer::config
