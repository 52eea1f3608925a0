#include "glib_owner.hpp"
#include "platform/web_window.hpp"

namespace installer::platform {

// Desktop's opener: the first "xdg-open" on PATH, which hands the address to the default browser.
constexpr const char* kOpener = "xdg-open";

Status open_url(const std::string& url) {
  const char* argv[] = {kOpener, url.c_str(), nullptr};
  GError* raw_error = nullptr;
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     &raw_error)) {
    GErrorOwner error(raw_error);
    return fail(error->message);
  }
  return success();
}

}  // namespace installer::platform
