/*
 * Checks how POSIX locale names turn into language tags, first as a pure conversion, then through
 * the process environment. The second part sets the locale variables for each case through a
 * scoped object that puts the old values back, so cases do not leak into each other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "linux/system/locale_language.hpp"

using installer::platform::language_tag_from_locale;
using installer::platform::user_language_tag;

TEST(LocaleLanguage, PosixLocaleNamesBecomeLanguageTags) {
  struct Case {
    const char* locale;
    std::optional<std::string> tag;
  };
  // Encoding and modifier are dropped and the underscore becomes a hyphen, so sr_RS@latin gives
  // sr-RS. A stray quote voids the whole name instead of being cut off.
  for (const auto& c : {Case{"de_DE.UTF-8", "de-DE"}, Case{"fr_FR", "fr-FR"}, Case{"ja_JP.eucJP", "ja-JP"},
                        Case{"en_GB.UTF-8@euro", "en-GB"}, Case{"sr_RS@latin", "sr-RS"}, Case{"de", "de"},
                        Case{"C", std::nullopt}, Case{"C.UTF-8", std::nullopt}, Case{"POSIX", std::nullopt},
                        Case{"", std::nullopt}, Case{".UTF-8", std::nullopt}, Case{"de_DE\"x", std::nullopt}})
    EXPECT_EQ(language_tag_from_locale(c.locale), c.tag) << c.locale;
}

namespace {

// Sets or clears the three locale variables for one test and restores them afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // Copied into a string because the setenv calls below may invalidate what getenv returned;
      // nullopt records that the variable was unset, which differs from empty.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    set("LC_ALL", lc_all);
    set("LC_MESSAGES", lc_messages);
    set("LANG", lang);
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) set(name, value ? value->c_str() : nullptr);
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Null removes the variable, while "" leaves it set but empty.
  static void set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(LocaleLanguage, TheFirstSetVariableDecidesInPosixOrder) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    std::optional<std::string> tag;
  };
  // In the last case LC_ALL decides although it names no language: LANG's German is not consulted.
  for (const auto& c : {Case{"fr_FR.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "fr-FR"},
                        Case{nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", "de-DE"},
                        Case{"", "", "ja_JP.UTF-8", "ja-JP"},  // empty means not set
                        Case{nullptr, nullptr, nullptr, std::nullopt},
                        Case{"C.UTF-8", nullptr, "de_DE.UTF-8", std::nullopt}}) {
    // Destroyed at the end of each pass, so the next case saves the original values again.
    LocaleEnvironment environment(c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(user_language_tag(), c.tag) << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
  }
}
