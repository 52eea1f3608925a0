#pragma once
// Places the product's application bundle from its zip archive: earlier copies go, then the bundled
// 7-Zip unpacks into the system Applications folder, or into the user's when that fails.

#include <filesystem>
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

// Returns the path of the placed bundle, or the error text the page shows for a failed install step.
// Writes its diagnostic lines to standard output.
Result<std::string> place_application(const std::string& zip_path, const PlacementPlaces& places);

}  // namespace installer
