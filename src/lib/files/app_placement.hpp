#pragma once
// Places the product's application bundle from its zip archive: earlier copies are set aside, the
// bundled 7-Zip unpacks into the system Applications folder, or into the user's when that fails, and
// the earlier copies are deleted only once the new one is in place and accepted; on any failure they
// are put back.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/result.hpp"

namespace installer {

struct PlacementPlaces {
  std::filesystem::path system_folder;       // /Applications
  std::optional<std::filesystem::path> home;  // the user's home folder, if the system names one
  Result<std::filesystem::path> extractor;    // the 7z beside the running executable, or why not
};

// The 7z beside `executable`, with the errors the placement reports when it cannot be found.
Result<std::filesystem::path> extractor_beside(const std::optional<std::filesystem::path>& executable);

// Decides whether a freshly unpacked bundle may stay (its code signature, on a Mac); the error says why not.
using PlacedBundleCheck = std::function<Status(const std::filesystem::path& bundle)>;

// Returns the path of the placed bundle, or the error text the page shows for a failed install step.
// A bundle `accept` refuses is removed and the placement fails with its text. Writes its diagnostic
// lines to standard output.
Result<std::string> place_application(const std::string& zip_path, const PlacementPlaces& places,
                                      const PlacedBundleCheck& accept);

}  // namespace installer
