#include "web_context.hpp"

#include "app_dirs.hpp"
#include "app_scheme.hpp"
#include "page/page_contract.hpp"
#include "platform/linux/system/locale_language.hpp"

namespace installer::platform {

GObjectOwner<WebKitWebContext> create_web_context(bool automation) {
  const auto data_dir = app_data_dir();
  const auto cache_dir = app_cache_dir();
  GObjectOwner<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  GObjectOwner<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data.get()));

  // The document-viewer model turns the memory cache off, so every screen that shows an image asks
  // the scheme handler for it again and decodes it again (the first screen alone asks for its
  // background more than once). The page's own traffic is only its embedded files, so nothing more
  // lands on disk with the browser model.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_WEB_BROWSER);
  register_app_scheme(context.get());
  // The web view reports the C library's locale only when that locale is installed (and "C" for
  // the neutral one); take the user's setting directly so the page's language detection sees it.
  const auto language = user_language_tag().value_or(page::kFallbackLanguage);
  const char* languages[] = {language.c_str(), nullptr};
  webkit_web_context_set_preferred_languages(context.get(), languages);
  webkit_web_context_set_automation_allowed(context.get(), automation);
  return context;
}

}  // namespace installer::platform
