#include "platform/application_opener.hpp"

namespace installer::platform {

// Only the macOS layer opens bundles in process; the core asks for it only on macOS before 11.
Status open_application_in_process(const std::filesystem::path&, const std::vector<std::pair<std::string, std::string>>&) {
  return fail("no in-process application opener on this system");
}

}  // namespace installer::platform
