#pragma once
// The role a process takes, decided once at start from where its executable lies and from its
// environment: the copy on the installer's disk image relaunches itself from a temporary copy, that
// copy detaches the image, every other start is a plain one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/diagnostic.hpp"

namespace installer {

// Names the volume the relaunched copy detaches.
inline constexpr const char* kDetachVolumeVariable = "DETACH_VOLUME";

// "/Volumes/" + the installer's product name; a volume mounted as "… Installer 1" matches it too.
std::string expected_volume_prefix();

// The executable's third parent: the bundle of bundle/Contents/MacOS/name; nothing when the path has
// fewer parents.
std::optional<std::filesystem::path> bundle_path_of(const std::filesystem::path& executable);

// Root, "Volumes" and the volume's name: the first three components of the executable's path.
std::filesystem::path volume_path_of(const std::filesystem::path& executable);

struct PlainStart {};
struct VolumeCopy {
  std::filesystem::path bundle;
  std::filesystem::path volume;
};
struct RelaunchedCopy {
  std::string volume;
};
using StartRole = std::variant<PlainStart, VolumeCopy, RelaunchedCopy>;

// Decides the role and writes the line naming the executable, its bundle and the expected prefix.
// `detach_volume` is the raw value of DETACH_VOLUME; one that is not UTF-8 is ignored.
StartRole decide_role(const std::optional<std::filesystem::path>& executable,
                      const std::optional<std::string>& detach_volume, const LineSink& say);

}  // namespace installer
