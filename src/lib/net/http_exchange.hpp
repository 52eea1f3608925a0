#pragma once
// One HTTP request with its redirects, streamed into a sink. Redirects are followed here rather than
// by libcurl so that every hop gets its own proxy decision from ProxyRules (an http URL redirecting
// to https, or to an excluded host, must not keep the first hop's proxy).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "net/curl_features.hpp"
#include "net/headers.hpp"
#include "net/proxy_lookup.hpp"
#include "net/url.hpp"

namespace installer::net {

// How long a transfer may go without moving a single byte, once its request is on the way, before
// it counts as broken. There is no overall and no connect time-out: a slow link keeps working as
// long as bytes trickle in. But a server that takes the request and never answers, or stops in the
// middle of a body, would otherwise hold the installation forever with no way on but Quit. Healthy
// servers and proxies send something well within their own idle limits (commonly 60 s), and TCP
// itself recovers a briefly lost link (roaming, a sleeping laptop) within a minute or two, so twice
// the common idle limit ends only transfers that are dead, and the user waits at most two minutes
// before the next server or the direct retry is tried.
inline constexpr std::chrono::milliseconds kStallLimit = std::chrono::seconds(120);

struct HttpRequest {
  HttpUrl url;
  std::string method = "GET";
  HeaderPairs headers;  // sent in this order
  std::optional<std::string> body;
  ProxyRules proxies = ProxyRules::none();
  int max_redirects = 10;
  bool decode_content = false;  // undo the Content-Encoding the server applied (gzip/deflate/br/zstd)
  long receive_buffer_bytes = 0;  // 0: libcurl's default
  // Polled before every piece of the body and at least once a second while nothing arrives; true
  // stops the transfer with the "request cancelled" text.
  std::function<bool()> cancelled;
  // No byte in either direction for this long, once the request is sent, ends the transfer as broken.
  std::chrono::milliseconds stall_limit = kStallLimit;
  // A limit on the whole exchange, redirects included; none unless a caller must not wait.
  std::optional<std::chrono::milliseconds> time_limit;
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
// `sink`. Transport failures come back with the texts of transfer_error.hpp; a stalled transfer
// fails as a broken one ("error sending request" before the head, the body error after it). Only
// the request's own headers are sent besides what HTTP needs (Host, the body's length): libcurl's
// default Accept is left out. An option libcurl refuses fails the request with a builder error that
// names it.
Status exchange(const HttpRequest& request, ResponseSink& sink);

// The same with libcurl's features as given rather than as the running library has them: tests pass
// libcurl_features_of(the floor) to take the paths of the oldest supported systems.
Status exchange(const HttpRequest& request, ResponseSink& sink, const CurlFeatures& features);

}  // namespace installer::net
