#pragma once
// What the running libcurl offers, decided at run time from its version number. The installer links
// the system's libcurl, and the oldest supported systems (macOS 10.15 and 11) ship 7.64.1: the floor,
// set once in src/CMakeLists.txt (libcurl_floor.hpp). The core uses what the floor has, and a newer
// option only under one of the flags below; tests/libcurl-floor/check proves both for every libcurl
// name in src/ (the names behind each flag are listed in tests/libcurl-floor/guarded.txt).

#include <string>

namespace installer::net {

// curl_version_info's version_num for major.minor.patch (0xXXYYZZ).
constexpr unsigned libcurl_version_number(unsigned major, unsigned minor, unsigned patch) {
  return (major << 16) | (minor << 8) | patch;
}

struct CurlFeatures {
  unsigned version = 0;    // the version_num these describe
  bool supported = false;  // at least the floor; older libraries are refused
  // CURLOPT_PREREQFUNCTION (7.80.0): a call right before the request goes out, which starts the
  // stall clock. Without it the transfer-info callback starts the clock once libcurl reports the
  // pre-transfer phase over (CURLINFO_PRETRANSFER_TIME_T, 7.61.0).
  bool prereq_function = false;
  // CURLOPT_PROTOCOLS_STR and CURLOPT_REDIR_PROTOCOLS_STR (7.85.0). Without them the same protocols
  // are named by the bit masks of CURLOPT_PROTOCOLS and CURLOPT_REDIR_PROTOCOLS (7.19.4), which
  // 7.85.0 deprecated but every later version still takes.
  bool protocols_str = false;
};

// The features of the libcurl with this version number. Tests pass the floor's number to take the
// paths the oldest supported systems take.
CurlFeatures libcurl_features_of(unsigned version);

// The features of the libcurl this process runs with (curl_version_info), decided once.
const CurlFeatures& running_libcurl_features();

// "7.64.1" for 0x074001.
std::string libcurl_version_text(unsigned version);

}  // namespace installer::net
