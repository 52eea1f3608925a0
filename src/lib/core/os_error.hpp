#pragma once
#include <string>

namespace installer {

// The system's description of an error number ("No such file or directory").
std::string os_error_description(int error_number);

// The system's description of an error number followed by " (os error N)": the form the page
// classifies failures by (a full disk ends in "(os error 28)").
std::string os_error_text(int error_number);

// os_error_text for the current errno.
std::string last_os_error_text();

}  // namespace installer
