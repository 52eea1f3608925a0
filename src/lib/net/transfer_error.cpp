/*
 * Builds failure texts from a fixed description followed by the URL in one shared shape.
 * transfer_error_text() sorts libcurl codes into these texts, and the other functions serve
 * failures found outside a transfer's result code. Callers get plain strings, so the wording is
 * all that tells one kind of failure from another.
 */
#include "net/transfer_error.hpp"

#include <string_view>

#include "libcurl_floor.hpp"
#include "net/curl_features.hpp"
#include "net/url.hpp"

namespace installer::net {
namespace {

std::string for_url(std::string_view description, const std::string& url) {
  return std::string(description) + " for url (" + url + ")";
}

}  // namespace

// The codes with their own case read the same in both phases; for the rest the phase alone
// decides. A refused connection before the head gives "error sending request for url (…)", the
// text the page's direct retry looks for.
std::string transfer_error_text(CURLcode code, const std::string& url, Phase phase) {
  switch (code) {
    case CURLE_TOO_MANY_REDIRECTS: return redirect_error_text(url);
    case CURLE_URL_MALFORMAT: return builder_error_text(url);
    case CURLE_ABORTED_BY_CALLBACK: return cancelled_text(url);
    case CURLE_BAD_CONTENT_ENCODING: return for_url("error decoding response body", url);
    default:
      // Resolution, connection, TLS and proxy failures all end before the head; after it, the body
      // stream broke (dropped connection, short body, stream reset).
      return phase == Phase::BeforeHead ? for_url("error sending request", url)
                                        : for_url("request or response body error", url);
  }
}

std::string builder_error_text(const std::string& url) { return for_url("builder error", url); }

// Starting with the plain builder error keeps substring matches on that text working; the libcurl
// details only follow it.
std::string refused_by_libcurl_text(std::string_view name, CURLcode code, const std::string& url) {
  return builder_error_text(url) + ": libcurl " + libcurl_version_text(running_libcurl_features().version) + " refused " +
         std::string(name) + " (" + curl_easy_strerror(code) + ")";
}

std::string libcurl_too_old_text(unsigned version, const std::string& url) {
  return builder_error_text(url) + ": libcurl " + libcurl_version_text(version) + " is older than " +
         libcurl_floor::kVersionText + ", the oldest the installer runs with";
}

std::string redirect_error_text(const std::string& url) { return for_url("error following redirect", url); }

std::string status_error_text(long status, const std::string& body) {
  return "request failed with status code " + std::to_string(status) + ": " + body;
}

std::string cancelled_text(const std::string& url) { return for_url("request cancelled", url); }

std::string body_too_large_text(std::uint64_t limit, const std::string& url) {
  return for_url("response body larger than " + std::to_string(limit) + " bytes", url);
}

// Gives only the length, unlike the texts above that quote the URL, so an oversized address is not
// copied into the message.
std::string overlong_url_text(std::size_t length) {
  return "url too long: " + std::to_string(length) + " bytes, at most " + std::to_string(kMaxUrlBytes) + " are sent";
}

}  // namespace installer::net
