#include "web_context.hpp"

#include <string>

#include "app_scheme.hpp"
#include "identity.hpp"
#include "linux/system/locale_language.hpp"
#include "page/page_contract.hpp"

namespace installer::platform {
namespace {

// Per-application folders keyed by the bundle identifier, so every copy of the installer (on the
// volume, relaunched from the temporary folder, later runs) shares them.
std::string app_folder(const char* user_folder) {
  return GCharOwner(g_build_filename(user_folder, identity::kIdentifier, nullptr)).get();
}

}  // namespace

GObjectOwner<WebKitWebContext> create_web_context(const WebWindowSetup& setup) {
  const auto data_dir = app_folder(g_get_user_data_dir());
  const auto cache_dir = app_folder(g_get_user_cache_dir());
  GObjectOwner<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  GObjectOwner<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data.get()));

  // The document-viewer model turns the memory cache off, so every screen that shows an image asks
  // the scheme handler for it again and decodes it again (the first screen alone asks for its
  // background more than once). The page's own traffic is only its embedded files, so nothing more
  // lands on disk with the browser model.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_WEB_BROWSER);
  register_page_scheme(context.get(), setup.page_scheme, setup.serve_page_file);
  // The web view reports the C library's locale only when that locale is installed (and "C" for
  // the neutral one); take the user's setting directly so the page's language detection sees it.
  const auto language = user_language_tag().value_or(page::kFallbackLanguage);
  const char* languages[] = {language.c_str(), nullptr};
  webkit_web_context_set_preferred_languages(context.get(), languages);
  webkit_web_context_set_automation_allowed(context.get(), setup.automation);
  return context;
}

}  // namespace installer::platform
