#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace installer::platform {

// A POSIX locale name as a language tag: "de_DE.UTF-8" -> "de-DE", "fr" -> "fr". Nothing for the
// neutral locales ("C", "POSIX", "C.UTF-8") and for an empty name.
std::optional<std::string> language_tag_from_locale(std::string_view locale);

// The language of the user's messages, from LC_ALL, LC_MESSAGES or LANG (the first one set).
std::optional<std::string> user_language_tag();

}  // namespace installer::platform
