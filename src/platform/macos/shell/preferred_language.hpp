#pragma once
// The language the page is told the user prefers. Objective-C++.

#include <string>

namespace installer::platform {

// The user's most preferred language as a BCP 47 tag ("de-AT", "zh-Hans-CN"); the fallback language
// when the system names none.
std::string preferred_language_tag();

}  // namespace installer::platform
