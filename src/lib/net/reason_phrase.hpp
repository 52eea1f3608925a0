#pragma once
#include <string>

namespace installer::net {

// The standard reason phrase of an HTTP status ("Not Found" for 404); empty for unregistered codes.
std::string reason_phrase(long status);

}  // namespace installer::net
