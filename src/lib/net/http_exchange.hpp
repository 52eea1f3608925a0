#pragma once
// One HTTP request with its redirects, streamed into a sink. Redirects are followed here rather than
// by libcurl so that every hop gets its own proxy decision from ProxyRules (an http URL redirecting
// to https, or to an excluded host, must not keep the first hop's proxy).

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "net/headers.hpp"
#include "net/proxy_lookup.hpp"
#include "net/url.hpp"

namespace installer::net {

struct HttpRequest {
  HttpUrl url;
  std::string method = "GET";
  HeaderPairs headers;  // sent in this order
  std::optional<std::string> body;
  ProxyRules proxies = ProxyRules::none();
  int max_redirects = 10;
  bool decode_content = false;  // ask for and undo gzip/deflate/br/zstd
  long receive_buffer_bytes = 0;  // 0: libcurl's default
  const std::atomic<bool>* cancelled = nullptr;  // polled while the transfer runs
};

struct ResponseHead {
  long status = 0;
  std::string url;  // the URL that answered, after redirects
  HeaderPairs headers;
  std::optional<std::uint64_t> content_length;
};

class ResponseSink {
 public:
  virtual ~ResponseSink() = default;
  // The head of the final response (never a redirect that is followed). An error stops the transfer
  // and becomes its result.
  virtual Status on_head(const ResponseHead& head) = 0;
  // One non-empty piece of the body, in order.
  virtual Status on_body(std::string_view chunk) = 0;
};

// Sends `request`, following up to max_redirects redirects, and streams the final response into
// `sink`. Transport failures come back with the texts of transfer_error.hpp.
Status exchange(const HttpRequest& request, ResponseSink& sink);

}  // namespace installer::net
