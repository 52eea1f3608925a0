#pragma once
// The warning shown before any window on a system that is too old (implemented by the window shell).

namespace installer::platform {

enum class VersionWarningChoice { Quit, Ignore };

// Modal, on the main thread: "WARNING" / "The system version is too low, please upgrade the system."
// with "Quit" and "Ignore". Anything but "Quit" (a closed dialog, no display) is Ignore.
VersionWarningChoice show_version_warning();

}  // namespace installer::platform
