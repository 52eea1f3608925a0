#include "net/http_exchange.hpp"

#include <algorithm>
#include <cctype>

#include "net/curl_features.hpp"
#include "net/curl_handles.hpp"
#include "net/curl_options.hpp"
#include "net/transfer_error.hpp"

namespace installer::net {
namespace {

bool is_followed_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

using Clock = std::chrono::steady_clock;

// What the callbacks of one hop learn; reset for every hop.
struct Hop {
  CURL* easy = nullptr;
  ResponseSink* sink = nullptr;
  const std::string* url = nullptr;
  const HttpRequest* request = nullptr;
  HeaderPairs headers;           // of the response being received
  std::optional<std::string> location;  // set when this hop is a redirect to follow
  bool head_delivered = false;   // the sink has the final head
  // Raised inside a callback (the sink's, or libcurl refusing an info the exchange needs); it stops
  // the transfer and becomes its result.
  std::optional<Error> error;
  bool cancelled = false;        // the caller asked to stop
  bool stalled = false;          // nothing moved for the stall limit
  // The stall clock runs from the moment the request goes out; connecting is not timed. Started by
  // on_request_ready where libcurl has CURLOPT_PREREQFUNCTION, else by on_progress.
  std::optional<Clock::time_point> last_activity;
  bool clock_started_by_progress = false;
  curl_off_t received = 0, sent = 0;  // body bytes as libcurl last counted them

  void moved() {
    if (last_activity) last_activity = Clock::now();
  }
  bool stop_requested() {
    if (request->cancelled && request->cancelled()) cancelled = true;
    return cancelled;
  }
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& hop = *static_cast<Hop*>(user);
  const size_t length = size * count;
  hop.moved();
  const std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    hop.headers.clear();  // a new response: after 1xx, or the next in a chain
    return length;
  }
  if (line != "\r\n" && line != "\n") {
    const auto colon = line.find(':');
    if (colon != std::string_view::npos) hop.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return length;
  }
  long status = 0;
  if (auto read = INSTALLER_READ_INFO(hop.easy, CURLINFO_RESPONSE_CODE, &status, *hop.url); !read) {
    hop.error = read.error();
    return 0;
  }
  if (status >= 100 && status < 200) return length;
  if (is_followed_redirect(status)) {
    if (const auto* location = find_header(hop.headers, "location")) {
      hop.location = *location;
      return length;
    }
  }
  ResponseHead head;
  head.status = status;
  head.url = *hop.url;
  head.headers = std::move(hop.headers);
  // Only the size the caller may show: a refusal leaves it unknown, as for a body sent without a
  // Content-Length, which every caller handles.
  curl_off_t content_length = -1;
  if (curl_easy_getinfo(hop.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &content_length) == CURLE_OK &&
      content_length >= 0)
    head.content_length = static_cast<std::uint64_t>(content_length);
  hop.head_delivered = true;
  if (auto status_of_sink = hop.sink->on_head(head); !status_of_sink) {
    hop.error = status_of_sink.error();
    return 0;
  }
  return length;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& hop = *static_cast<Hop*>(user);
  const size_t length = size * count;
  hop.moved();
  if (hop.location || length == 0) return length;  // a redirect's body is not wanted
  // Checked before every piece, so a transfer whose caller is gone writes nothing more.
  if (hop.stop_requested()) return 0;
  if (auto status = hop.sink->on_body(std::string_view(data, length)); !status) {
    hop.error = status.error();
    return 0;  // anything short of `length` stops the transfer
  }
  return length;
}

// Called when the connection is ready (new or reused), right before the request is sent. Set only
// where libcurl has CURLOPT_PREREQFUNCTION (7.80.0).
int on_request_ready(void* user, char*, char*, int, int) {
  static_cast<Hop*>(user)->last_activity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// libcurl calls this at least once a second, also while nothing arrives.
int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto& hop = *static_cast<Hop*>(user);
  if (hop.stop_requested()) return 1;
  if (hop.clock_started_by_progress && !hop.last_activity) {
    // Without CURLOPT_PREREQFUNCTION: libcurl records the pre-transfer time once the connection is
    // ready (a proxy's tunnel and TLS included), just before the request goes out; until then it
    // reads 0. The clock so starts at most a second after the request, as no call comes in between.
    curl_off_t pretransfer_us = 0;
    if (auto read = INSTALLER_READ_INFO(hop.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer_us, *hop.url); !read) {
      hop.error = read.error();
      return 1;
    }
    if (pretransfer_us > 0) hop.last_activity = Clock::now();
  }
  if (received != hop.received || sent != hop.sent) {
    hop.received = received;
    hop.sent = sent;
    hop.moved();
  } else if (hop.last_activity && Clock::now() - *hop.last_activity >= hop.request->stall_limit) {
    hop.stalled = true;
    return 1;
  }
  return 0;
}

// The request as it stands at one hop; redirects rewrite it.
struct Attempt {
  HttpUrl url;
  std::string method;
  HeaderPairs headers;
  std::optional<std::string> body;
};

bool is_token(std::string_view text) {
  constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](unsigned char c) {
    return std::isalnum(c) || kSymbols.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// Names and methods must be tokens and values must not break the line, or one request could smuggle
// another.
bool is_well_formed(const Attempt& attempt) {
  return is_token(attempt.method) && std::all_of(attempt.headers.begin(), attempt.headers.end(), [](const auto& h) {
           return is_token(h.first) && h.second.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
         });
}

bool build_header_list(const Attempt& attempt, HeaderList& list) {
  for (const auto& [name, value] : attempt.headers) {
    // "Name;" is libcurl's spelling of a header with an empty value ("Name:" would remove it).
    if (!list.append(value.empty() ? name + ";" : name + ": " + value)) return false;
  }
  // Without these libcurl would label a body as a form and hold large bodies for a 100-continue.
  if (attempt.body && !has_header(attempt.headers, "content-type") && !list.append("Content-Type:")) return false;
  // libcurl's own "Accept: */*" is not sent: a request carries the headers its caller chose.
  if (!has_header(attempt.headers, "accept") && !list.append("Accept:")) return false;
  return list.append("Expect:");
}

void set_method(EasyOptions& options, const Attempt& attempt) {
  if (attempt.method == "HEAD") {
    INSTALLER_SET_OPTION(options, CURLOPT_NOBODY, 1L);
  } else if (!attempt.body && attempt.method == "GET") {
    INSTALLER_SET_OPTION(options, CURLOPT_HTTPGET, 1L);
  } else {
    if (attempt.body) {
      INSTALLER_SET_OPTION(options, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(attempt.body->size()));
      INSTALLER_SET_OPTION(options, CURLOPT_POSTFIELDS, attempt.body->data());
    }
    if (!(attempt.body && attempt.method == "POST"))
      INSTALLER_SET_OPTION(options, CURLOPT_CUSTOMREQUEST, attempt.method.c_str());
  }
}

// Only http and https are spoken, whatever URL reaches libcurl. libcurl follows no redirect here (the
// exchange does, hop by hop), but should it ever follow one, that may lead to http or https only.
void restrict_protocols(EasyOptions& options, const CurlFeatures& features) {
  if (features.protocols_str) {
    INSTALLER_SET_OPTION(options, CURLOPT_PROTOCOLS_STR, "http,https");
    INSTALLER_SET_OPTION(options, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  } else {
    // The bit masks, deprecated since 7.85.0 in favour of the texts above, are used only where those
    // are missing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    INSTALLER_SET_OPTION(options, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    INSTALLER_SET_OPTION(options, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#pragma GCC diagnostic pop
  }
}

// Applies the rules of a redirect: 303 (and 301/302 after a POST) turns into a body-less GET, and
// credentials do not travel to another origin.
void follow(Attempt& attempt, long status, HttpUrl next) {
  const bool to_get = (status == 303 && attempt.method != "HEAD") ||
                      ((status == 301 || status == 302) && attempt.method == "POST");
  if (to_get) {
    attempt.method = "GET";
    attempt.body.reset();
    remove_headers(attempt.headers,
                   {"content-type", "content-length", "content-encoding", "content-language", "content-location"});
  }
  if (next.scheme != attempt.url.scheme || next.host != attempt.url.host || next.port != attempt.url.port)
    remove_headers(attempt.headers, {"authorization", "cookie", "proxy-authorization"});
  attempt.url = std::move(next);
}

}  // namespace

Status exchange(const HttpRequest& request, ResponseSink& sink) {
  return exchange(request, sink, running_libcurl_features());
}

Status exchange(const HttpRequest& request, ResponseSink& sink, const CurlFeatures& features) {
  ensure_curl_ready();
  if (!features.supported) return fail(libcurl_too_old_text(features.version, request.url.text));
  Attempt attempt{request.url, request.method, request.headers, request.body};
  if (!is_well_formed(attempt)) return fail(builder_error_text(request.url.text));
  EasyHandle easy(curl_easy_init());
  if (!easy) return fail(builder_error_text(request.url.text));
  const auto started = Clock::now();

  for (int redirects = 0;; ++redirects) {
    HeaderList header_list;
    if (!build_header_list(attempt, header_list)) return fail(builder_error_text(attempt.url.text));
    Hop hop;
    hop.easy = easy.get();
    hop.sink = &sink;
    hop.url = &attempt.url.text;
    hop.request = &request;

    // Reset keeps the connection cache, so a redirect to the same server reuses its connection.
    CURL* e = easy.get();
    curl_easy_reset(e);
    EasyOptions options(e, attempt.url.text);
    INSTALLER_SET_OPTION(options, CURLOPT_URL, attempt.url.text.c_str());
    restrict_protocols(options, features);
    INSTALLER_SET_OPTION(options, CURLOPT_NOSIGNAL, 1L);
    INSTALLER_SET_OPTION(options, CURLOPT_FOLLOWLOCATION, 0L);
    // The proxy is always given explicitly ("" = none) and NO_PROXY is blanked, so libcurl never
    // applies a rule of its own from the environment.
    const auto proxy = request.proxies.proxy_for(attempt.url);
    const std::string proxy_text = proxy ? proxy->for_connection() : std::string();
    INSTALLER_SET_OPTION(options, CURLOPT_PROXY, proxy_text.c_str());
    INSTALLER_SET_OPTION(options, CURLOPT_NOPROXY, "");
    INSTALLER_SET_OPTION(options, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set_method(options, attempt);
    INSTALLER_SET_OPTION(options, CURLOPT_HTTPHEADER, header_list.get());
    // With a value, libcurl would send an Accept-Encoding of its own; empty means every coding it
    // can undo, while the caller's own Accept-Encoding header says what is asked for.
    if (request.decode_content) INSTALLER_SET_OPTION(options, CURLOPT_ACCEPT_ENCODING, "");
    // The receive buffer's size only sets how many reads a fast link takes; libcurl's default (16 KiB)
    // moves the same bytes.
    if (request.receive_buffer_bytes > 0) options.set_if_taken(CURLOPT_BUFFERSIZE, request.receive_buffer_bytes);
    if (request.time_limit) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
      const long long left = (*request.time_limit - spent).count();
      INSTALLER_SET_OPTION(options, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1LL, left)));
    }
    INSTALLER_SET_OPTION(options, CURLOPT_HEADERFUNCTION, on_header);
    INSTALLER_SET_OPTION(options, CURLOPT_HEADERDATA, &hop);
    INSTALLER_SET_OPTION(options, CURLOPT_WRITEFUNCTION, on_body);
    INSTALLER_SET_OPTION(options, CURLOPT_WRITEDATA, &hop);
    if (features.prereq_function) {
      INSTALLER_SET_OPTION(options, CURLOPT_PREREQFUNCTION, on_request_ready);
      INSTALLER_SET_OPTION(options, CURLOPT_PREREQDATA, &hop);
    } else {
      hop.clock_started_by_progress = true;
    }
    INSTALLER_SET_OPTION(options, CURLOPT_NOPROGRESS, 0L);
    INSTALLER_SET_OPTION(options, CURLOPT_XFERINFOFUNCTION, on_progress);
    INSTALLER_SET_OPTION(options, CURLOPT_XFERINFODATA, &hop);
    if (auto set = options.status(); !set) return set.error();

    const CURLcode code = curl_easy_perform(e);
    if (hop.error) return *hop.error;
    if (hop.cancelled) return fail(cancelled_text(attempt.url.text));
    const Phase phase = hop.head_delivered ? Phase::InBody : Phase::BeforeHead;
    // A stall is a broken transfer, worded as one, so callers move on as they do after a drop.
    if (hop.stalled) return fail(transfer_error_text(CURLE_OPERATION_TIMEDOUT, attempt.url.text, phase));
    if (code != CURLE_OK) return fail(transfer_error_text(code, attempt.url.text, phase));
    if (!hop.location) return success();

    if (redirects == request.max_redirects) return fail(redirect_error_text(attempt.url.text));
    auto next = resolve_http_url(attempt.url, *hop.location);
    if (!next) return fail(redirect_error_text(attempt.url.text));
    long status = 0;
    if (auto read = INSTALLER_READ_INFO(e, CURLINFO_RESPONSE_CODE, &status, attempt.url.text); !read)
      return read.error();
    follow(attempt, status, std::move(*next));
  }
}

}  // namespace installer::net
