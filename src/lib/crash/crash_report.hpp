#pragma once
// The crash report's text and its delivery to the feedback server.

#include <cstdint>
#include <string>

#include "core/json.hpp"

namespace installer {

inline constexpr const char* kUnknownPanicPayload = "unknown panic";
inline constexpr const char* kPlaceholderMachineId = "0000-0000-0000-0000";
// Where there is no source location (an escaped exception, a signal).
inline constexpr const char* kUnknownLocation = "unknown:0:0";

struct CrashFacts {
  std::string payload;
  std::string location;           // file:line:column
  std::int64_t unix_seconds = 0;  // 0 when the clock is before 1970
  Json system_info;               // the record as get_system_info answers it
  std::string user_id;            // the machine identifier, or the placeholder
};

// The JSON body: every member a string, members in byte order of their names.
std::string crash_report_body(const CrashFacts& facts);

// POSTs the body to the feedback server's crash endpoint; gives up after 3 seconds. The outcome is
// not reported: nothing can be done about it in a crashing process.
void send_crash_report(const std::string& body);

}  // namespace installer
