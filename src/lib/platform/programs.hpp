#pragma once
// The macOS programs the host runs. On macOS they are the system's own; on Linux each is a small
// layer of ours shipped in the bundle (src/platform/linux/layers) that takes the same arguments and
// answers the same way.

#include <filesystem>
#include <optional>

namespace installer::platform {

enum class Program { Open, Hdiutil, Sh, Ioreg };

// Absolute path of the program to run.
std::filesystem::path program_path(Program program);

// A folder to put first on a child's PATH so that the names a shell command uses (system_profiler)
// resolve to the programs meant: the layers on Linux, /usr/sbin on macOS.
std::optional<std::filesystem::path> layer_folder();

}  // namespace installer::platform
