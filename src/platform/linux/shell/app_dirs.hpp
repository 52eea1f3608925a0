#pragma once
#include <string>

namespace installer::platform {

// Per-application folders keyed by the bundle identifier, so every copy of the installer (on the
// volume, relaunched from the temporary folder, later runs) shares them.
std::string app_cache_dir();  // user cache folder + identifier
std::string app_data_dir();   // user data folder + identifier

}  // namespace installer::platform
