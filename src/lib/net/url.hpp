#pragma once
// Request URLs: only absolute http and https URLs are sent anywhere.

#include <cstdint>
#include <string>

#include "core/result.hpp"

namespace installer::net {

struct HttpUrl {
  std::string text;    // normalised form, as error texts and answers show it
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; IPv6 addresses without brackets
  std::uint16_t port;  // the explicit port, else the scheme's default
};

// Parses an absolute http or https URL. Anything else fails with "builder error for url (…)".
Result<HttpUrl> parse_http_url(const std::string& text);

// `location` resolved against `base` (a redirect target), then parsed as above.
Result<HttpUrl> resolve_http_url(const HttpUrl& base, const std::string& location);

}  // namespace installer::net
