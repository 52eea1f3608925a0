#include "core/os_error.hpp"

#include <cerrno>
#include <cstring>

namespace installer {
namespace {

// strerror_r comes in two forms: GNU's returns the text, which may or may not live in the buffer;
// the POSIX one (macOS) fills the buffer and returns 0, or an error number with the buffer still
// holding "Unknown error: N" for a number it does not know.
[[maybe_unused]] const char* description_from(const char* text, const char*) { return text; }
[[maybe_unused]] const char* description_from(int result, const char* buffer) {
  return result == 0 || buffer[0] ? buffer : "Unknown error";
}

}  // namespace

std::string os_error_description(int error_number) {
  char buffer[256] = "";
  return description_from(strerror_r(error_number, buffer, sizeof buffer), buffer);
}

std::string os_error_text(int error_number) {
  return os_error_description(error_number) + " (os error " + std::to_string(error_number) + ")";
}

std::string last_os_error_text() { return os_error_text(errno); }

}  // namespace installer
