#pragma once
// The relaunch and Start Now pass an environment variable through `open -n <bundle> --env NAME=VALUE`.
// `open` documents --env from macOS 11 on and refused it on 10.14; on 10.15 it is unconfirmed. So when
// `open` ends with a failure status on a system older than 11, the bundle is opened once more in
// process, through the platform (NSWorkspace's opener with an environment, from 10.15).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace installer {

using Environment = std::vector<std::pair<std::string, std::string>>;
using OpenInProcess = std::function<Status(const std::filesystem::path& bundle, const Environment& environment)>;

struct OpenRetry {
  std::optional<std::string> os_version;  // the system's product version ("10.15.7")
  OpenInProcess open;                     // nothing: no second try
};

// The running system's: platform::os_version() and platform::open_application_in_process.
OpenRetry system_open_retry();

// Whether an `open` that ended with a failure status gets its second try: a 10.x system and an opener.
bool retries_in_process(const OpenRetry& retry);

}  // namespace installer
