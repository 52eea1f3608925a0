#pragma once
// Request URLs: only absolute http and https URLs are sent anywhere.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace installer::net {

// Servers refuse request lines far shorter than this (8–64 KiB); a longer URL is refused at once
// rather than copied, parsed and echoed back at any size.
inline constexpr std::size_t kMaxUrlBytes = 64 * 1024;

struct HttpUrl {
  std::string text;    // normalised form, as error texts and answers show it
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; IPv6 addresses without brackets
  std::uint16_t port;  // the explicit port, else the scheme's default
};

// Fails with overlong_url_text for a URL longer than kMaxUrlBytes.
Status check_url_length(std::string_view text);

// Parses an absolute http or https URL. Spaces, control bytes and bytes outside ASCII are
// percent-encoded first, as a browser does ("a b.zip" is requested as "a%20b.zip"). Anything else
// that is not such a URL fails with "builder error for url (…)".
Result<HttpUrl> parse_http_url(const std::string& text);

// `location` resolved against `base` (a redirect target), then parsed as above.
Result<HttpUrl> resolve_http_url(const HttpUrl& base, const std::string& location);

}  // namespace installer::net
