#include <string_view>

#include "facility.hpp"
#include "glib_owner.hpp"

namespace installer::platform {
namespace {

// Desktop's opener: the first "xdg-open" on PATH, which hands the address to the default browser.
constexpr const char* kOpener = "xdg-open";

bool is_web_address(const std::string& url) {
  GUriOwner uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr));
  if (!uri) return false;
  const std::string_view scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  return (scheme == "http" || scheme == "https") && host && *host;
}

}  // namespace

void register_opener_facility(CommandTable& table) {
  // Only web addresses: the page opens its links this way, and nothing it is given can make the
  // desktop run a local file or another kind of handler.
  table.add(facility("opener.open_url", {{"url", ArgType::String}}, [](const Args& args) -> Result<Json> {
    const auto& url = args.string("url");
    if (!is_web_address(url)) return fail("not a web address: " + url);
    const char* argv[] = {kOpener, url.c_str(), nullptr};
    GError* raw_error = nullptr;
    if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                       &raw_error)) {
      GErrorOwner error(raw_error);
      return fail(std::string("cannot open ") + url + ": " + error->message);
    }
    return Json(nullptr);
  }));
}

}  // namespace installer::platform
