#import <Foundation/Foundation.h>

#include "page/page_contract.hpp"
#import "macos/shell/ns_text.hpp"
#import "macos/shell/preferred_language.hpp"

namespace installer::platform {

std::string preferred_language_tag() {
  const auto tag = std_string(NSLocale.preferredLanguages.firstObject);
  return tag.empty() ? page::kFallbackLanguage : tag;
}

}  // namespace installer::platform
