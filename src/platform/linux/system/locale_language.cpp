/*
 * Turns the locale named in the environment into a language tag: the codeset and modifier are cut
 * off and underscores become hyphens.
 */
#include "linux/system/locale_language.hpp"

#include <cctype>
#include <cstdlib>

namespace installer::platform {

std::optional<std::string> language_tag_from_locale(std::string_view locale) {
  const auto end = locale.find_first_of(".@");
  std::string tag(locale.substr(0, end));
  if (tag.empty() || tag == "C" || tag == "POSIX") return std::nullopt;
  for (char& c : tag) {
    if (c == '_') c = '-';
    else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return std::nullopt;
  }
  return tag;
}

std::optional<std::string> user_language_tag() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides alone: with LC_ALL=C the answer is nothing, even if
    // LANG names a language.
    if (value && *value) return language_tag_from_locale(value);
  }
  return std::nullopt;
}

}  // namespace installer::platform
