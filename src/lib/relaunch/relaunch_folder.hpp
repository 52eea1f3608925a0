#pragma once
// The folder the volume copy places its temporary copy in.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace installer {

// The product name lower-cased, each space replaced by "-": "lumora-melodrift".
std::string relaunch_folder_name(std::string_view product_name);

// `temp_dir` joined with the folder name of the installed product.
std::filesystem::path relaunch_folder(const std::filesystem::path& temp_dir);

// Creates the folder (and missing parents) when it is absent, then checks that code may be run from
// it: a real directory, owned by this user, writable by nobody else. A folder another user planted,
// or a link to one, is refused.
Status prepare_private_folder(const std::filesystem::path& folder);

}  // namespace installer
