#include "net/curl_features.hpp"

#include "libcurl_floor.hpp"
#include "net/curl_handles.hpp"

namespace installer::net {

CurlFeatures libcurl_features_of(unsigned version) {
  CurlFeatures features;
  features.version = version;
  features.supported = version >= libcurl_floor::kVersionNumber;
  // tests/libcurl-floor/check reads these thresholds and compares them with libcurl's documentation.
  features.prereq_function = version >= libcurl_version_number(7, 80, 0);
  features.protocols_str = version >= libcurl_version_number(7, 85, 0);
  return features;
}

const CurlFeatures& running_libcurl_features() {
  // curl_version_info is thread-safe only once libcurl is initialised.
  static const CurlFeatures features = [] {
    ensure_curl_ready();
    return libcurl_features_of(curl_version_info(CURLVERSION_NOW)->version_num);
  }();
  return features;
}

std::string libcurl_version_text(unsigned version) {
  return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xff) + "." +
         std::to_string(version & 0xff);
}

}  // namespace installer::net
