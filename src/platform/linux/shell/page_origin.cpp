#include "page_origin.hpp"

#include <string_view>

#include "glib_owner.hpp"
#include "page/page_contract.hpp"

namespace installer::platform {

bool is_page_origin(const char* uri) {
  if (!uri) return false;
  GUriOwner parsed(g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr));
  if (!parsed) return false;
  const char* scheme = g_uri_get_scheme(parsed.get());
  const char* host = g_uri_get_host(parsed.get());
  return scheme && host && std::string_view(scheme) == page::kScheme && std::string_view(host) == page::kHost &&
         g_uri_get_port(parsed.get()) == -1 && g_uri_get_userinfo(parsed.get()) == nullptr;
}

}  // namespace installer::platform
