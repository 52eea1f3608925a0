#pragma once
// Every failure text of the host's HTTP transfers, in one place. The page matches these by substring
// (its direct retry keys on "sending request for url"), so their wording is fixed.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace installer::net {

// Whether the response head had arrived when a transfer failed: before it, every transport failure
// (resolution, connection, TLS, proxy) means the request was never answered.
enum class Phase { BeforeHead, InBody };

// The text for a libcurl failure of a transfer of `url`.
std::string transfer_error_text(CURLcode code, const std::string& url, Phase phase);

// The request could not be built: an invalid or unsupported URL.
std::string builder_error_text(const std::string& url);

// The request could not be built because libcurl refused an option or info it needs (`name`, e.g.
// "CURLOPT_PROTOCOLS"): "builder error for url (…): libcurl 7.64.1 refused CURLOPT_X (libcurl's text)".
std::string refused_by_libcurl_text(std::string_view name, CURLcode code, const std::string& url);

// The running libcurl is older than the oldest the installer supports.
std::string libcurl_too_old_text(unsigned version, const std::string& url);

// More redirects than allowed, or a redirect to somewhere that cannot be followed.
std::string redirect_error_text(const std::string& url);

// A status outside 200–299 with the response body as text.
std::string status_error_text(long status, const std::string& body);

// The transfer was stopped on request.
std::string cancelled_text(const std::string& url);

// The response body went past the size its caller accepts; nothing more was read.
std::string body_too_large_text(std::uint64_t limit, const std::string& url);

// A URL longer than any address a server takes; refused before anything else looks at it.
std::string overlong_url_text(std::size_t length);

}  // namespace installer::net
