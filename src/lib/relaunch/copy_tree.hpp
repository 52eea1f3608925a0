#pragma once
#include <filesystem>

#include "core/result.hpp"

namespace installer {

// Copies the directory `from` to `to` (created if missing): regular files with their permission bits,
// symbolic links as links (a bundle's framework links must stay links for it to run), directories
// created as needed; existing files are overwritten. Stops at the first failure, whose text is the
// error's debug form: Error { kind: …, message: "… (os error N)" }.
Status copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace installer
