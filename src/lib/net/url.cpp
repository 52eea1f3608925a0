#include "net/url.hpp"

#include <algorithm>
#include <cctype>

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

// Where the path of a URL or reference starts: after "scheme://authority" or "//authority", else at
// the start.
std::size_t path_start(const std::string& text) {
  std::size_t authority = 0;
  const auto scheme_end = text.find("://");
  if (scheme_end != std::string::npos && scheme_end < text.find_first_of("/?#"))
    authority = scheme_end + 3;
  else if (text.starts_with("//"))
    authority = 2;
  else
    return 0;
  return std::min(text.find_first_of("/?#", authority), text.size());
}

// The bytes a URL may not carry as they are: a release path with a space ("a b.zip") or a name
// outside ASCII names a real file, so these are percent-encoded, as a browser encodes them, rather
// than refused. A NUL becomes %00 too, so nothing cuts the C string libcurl reads. Bytes outside
// ASCII in the host stay as they are: libcurl converts an international name itself.
std::string percent_encode_unsafe(const std::string& text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const std::size_t start = path_start(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c == 0x7f || (c >= 0x80 && i >= start)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

Status check_url_length(std::string_view text) {
  if (text.size() > kMaxUrlBytes) return fail(overlong_url_text(text.size()));
  return success();
}

Result<HttpUrl> parse_http_url(const std::string& text) {
  if (auto length = check_url_length(text); !length) return length.error();
  ensure_curl_ready();
  UrlHandle url(curl_url());
  const std::string encoded = percent_encode_unsafe(text);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, encoded.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return fail(builder_error_text(text));
  return describe(url.get(), text);
}

Result<HttpUrl> resolve_http_url(const HttpUrl& base, const std::string& location) {
  if (auto length = check_url_length(location); !length) return length.error();
  ensure_curl_ready();
  UrlHandle url(curl_url());
  const std::string encoded = percent_encode_unsafe(location);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.text.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, encoded.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return fail(builder_error_text(location));
  return describe(url.get(), location);
}

}  // namespace installer::net
