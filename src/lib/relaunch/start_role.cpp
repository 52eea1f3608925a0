#include "relaunch/start_role.hpp"

#include "core/debug_format.hpp"
#include "core/utf8.hpp"
#include "identity.hpp"

namespace installer {
namespace {

namespace fs = std::filesystem;

// The path without its last component; nothing for the root and for an empty path.
std::optional<fs::path> parent_of(const fs::path& path) {
  if (path.empty() || path == path.root_path()) return std::nullopt;
  return path.parent_path();
}

}  // namespace

std::string expected_volume_prefix() { return std::string("/Volumes/") + identity::kProductName; }

std::optional<fs::path> bundle_path_of(const fs::path& executable) {
  std::optional<fs::path> path = executable;
  for (int i = 0; i < 3 && path; ++i) path = parent_of(*path);
  return path;
}

fs::path volume_path_of(const fs::path& executable) {
  fs::path volume;
  int taken = 0;
  for (auto it = executable.begin(); it != executable.end() && taken < 3; ++it, ++taken) volume /= *it;
  return volume;
}

StartRole decide_role(const std::optional<fs::path>& executable, const std::optional<std::string>& detach_volume,
                      const LineSink& say) {
  if (!executable) return PlainStart{};
  const auto bundle = bundle_path_of(*executable);
  if (!bundle) return PlainStart{};
  const std::string prefix = expected_volume_prefix();
  say(quoted(executable->native()) + ", " + quoted(bundle->native()) + ", " + prefix);
  if (!is_valid_utf8(bundle->native())) return PlainStart{};

  // Byte-wise, so that "… Installer 1", the name a second mounted copy of the image gets, matches.
  if (bundle->native().starts_with(prefix)) return VolumeCopy{*bundle, volume_path_of(*executable)};
  if (detach_volume && is_valid_utf8(*detach_volume)) return RelaunchedCopy{*detach_volume};
  return PlainStart{};
}

}  // namespace installer
