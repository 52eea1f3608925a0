/*
 * Gates the second try on an opener and the version text: "10.15.7" passes, "11.2" or no version
 * does not.
 */
#include "process/open_retry.hpp"

#include "platform/application_opener.hpp"
#include "platform/system_info_source.hpp"

namespace installer {

OpenRetry system_open_retry() { return {platform::os_version(), platform::open_application_in_process}; }

bool retries_in_process(const OpenRetry& retry) {
  return retry.open && retry.os_version && retry.os_version->starts_with("10.");
}

}  // namespace installer
