#include "net/url.hpp"

#include <algorithm>
#include <cctype>

#include "core/system_text.hpp"
#include "net/curl_handles.hpp"
#include "net/transfer_error.hpp"

namespace installer::net {
namespace {

std::string part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* raw = nullptr;
  if (curl_url_get(url, which, &raw, flags) != CURLUE_OK) return {};
  CurlString owned(raw);
  return raw ? std::string(raw) : std::string();
}

Result<HttpUrl> describe(CURLU* url, const std::string& original) {
  HttpUrl out;
  out.scheme = part(url, CURLUPART_SCHEME);
  if (out.scheme != "http" && out.scheme != "https") return fail(builder_error_text(original));
  out.host = part(url, CURLUPART_HOST);
  if (out.host.empty()) return fail(builder_error_text(original));
  if (out.host.front() == '[' && out.host.back() == ']') out.host = out.host.substr(1, out.host.size() - 2);
  std::transform(out.host.begin(), out.host.end(), out.host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  out.port = static_cast<std::uint16_t>(port.empty() ? 0 : std::stoul(port));
  out.text = part(url, CURLUPART_URL);
  return out;
}

}  // namespace

Result<HttpUrl> parse_http_url(const std::string& text) {
  // libcurl reads the URL as a C string: a NUL would cut it to another address.
  if (!is_system_text(text)) return fail(builder_error_text(text));
  ensure_curl_ready();
  UrlHandle url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return fail(builder_error_text(text));
  return describe(url.get(), text);
}

Result<HttpUrl> resolve_http_url(const HttpUrl& base, const std::string& location) {
  if (!is_system_text(location)) return fail(builder_error_text(location));
  ensure_curl_ready();
  UrlHandle url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.text.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return fail(builder_error_text(location));
  return describe(url.get(), location);
}

}  // namespace installer::net
