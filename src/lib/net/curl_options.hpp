#pragma once
// Options set on, and facts read from, an easy handle, with libcurl's answer checked. Every option
// the core sets is one a feature needs: a library that refuses it (an option unknown to an old
// libcurl, a value it does not take) fails the request with a text that names the option, rather
// than a transfer that runs without the feature. Use the macros, which pass the option's name along.

#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.hpp"
#include "net/transfer_error.hpp"

namespace installer::net {

class EasyOptions {
 public:
  // `url` is the request's, for the error text.
  EasyOptions(CURL* easy, std::string url) : easy_(easy), url_(std::move(url)) {}

  // Sets `option`; the first refusal is kept and every later call does nothing.
  template <class T>
  void set(CURLoption option, std::string_view name, T value) {
    if (error_) return;
    if (const CURLcode code = curl_easy_setopt(easy_, option, value); code != CURLE_OK)
      error_ = fail(refused_by_libcurl_text(name, code, url_));
  }

  // For an option whose refusal changes how fast, never what, is transferred: a refusal is not an
  // error. Each call says why its option qualifies.
  template <class T>
  void set_if_taken(CURLoption option, T value) {
    if (!error_) static_cast<void>(curl_easy_setopt(easy_, option, value));
  }

  // Success, or the first refusal.
  Status status() const { return error_ ? Status(*error_) : success(); }

 private:
  CURL* easy_;
  std::string url_;
  std::optional<Error> error_;
};

// Reads `info` into `out`; a refusal fails with a text naming the info.
template <class T>
Status read_info(CURL* easy, CURLINFO info, std::string_view name, T* out, const std::string& url) {
  if (const CURLcode code = curl_easy_getinfo(easy, info, out); code != CURLE_OK)
    return fail(refused_by_libcurl_text(name, code, url));
  return success();
}

}  // namespace installer::net

// options.set(CURLOPT_X, value) with the option's name for the error text.
#define INSTALLER_SET_OPTION(options, option, value) (options).set(option, #option, value)
// read_info(easy, CURLINFO_X, out, url) with the info's name for the error text.
#define INSTALLER_READ_INFO(easy, info, out, url) ::installer::net::read_info(easy, info, #info, out, url)
