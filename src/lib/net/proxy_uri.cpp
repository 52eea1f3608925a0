/*
 * Splits a proxy value into its parts with libcurl's URL parser and puts them together again in
 * two forms, one to show and one to connect with. The port stays empty unless the value names one;
 * only the connection form fills in the scheme's default.
 */
#include "net/proxy_uri.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "net/curl_handles.hpp"

namespace installer::net {
namespace {

constexpr std::array<std::string_view, 6> kSchemes = {"http", "https", "socks4", "socks4a", "socks5", "socks5h"};

// A part the URL does not have comes back from libcurl as an error code, so it ends as nullopt
// here. Without a decoding flag, percent-encoded credentials stay encoded, which lets
// for_connection() put them back into a URL unchanged.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* raw = nullptr;
  if (curl_url_get(url, which, &raw, flags) != CURLUE_OK || !raw) return std::nullopt;
  CurlString owned(raw);
  return std::string(raw);
}

std::uint16_t default_port(const std::string& scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 1080;
}

}  // namespace

std::string ProxyUri::display() const {
  std::string text = scheme + "://" + host;
  if (port) text += ":" + std::to_string(*port);
  return text + "/";
}

std::string ProxyUri::for_connection() const {
  std::string text = scheme + "://";
  if (!user.empty() || !password.empty()) text += user + ":" + password + "@";
  return text + host + ":" + std::to_string(port.value_or(default_port(scheme)));
}

std::optional<ProxyUri> parse_proxy_uri(const std::string& raw) {
  const auto first = raw.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::string text = raw.substr(first, raw.find_last_not_of(" \t") - first + 1);
  const std::string full = text.find("://") == std::string::npos ? "http://" + text : text;

  ensure_curl_ready();
  UrlHandle url(curl_url());
  // The flag makes libcurl accept schemes it has no transfer protocol for, such as socks5h; the
  // search in kSchemes then narrows them down.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, full.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  ProxyUri proxy;
  proxy.scheme = part(url.get(), CURLUPART_SCHEME).value_or("");
  if (std::find(kSchemes.begin(), kSchemes.end(), proxy.scheme) == kSchemes.end()) return std::nullopt;
  proxy.host = part(url.get(), CURLUPART_HOST).value_or("");
  if (proxy.host.empty()) return std::nullopt;
  proxy.user = part(url.get(), CURLUPART_USER).value_or("");
  proxy.password = part(url.get(), CURLUPART_PASSWORD).value_or("");
  // libcurl has already refused ports above 65535, so the cast loses nothing.
  if (auto port = part(url.get(), CURLUPART_PORT)) proxy.port = static_cast<std::uint16_t>(std::stoul(*port));
  return proxy;
}

}  // namespace installer::net
