/*
 * Turns the page's arguments into a request ready to send, stopping at the first option it cannot
 * use. The URL is checked first, then the method, the headers and the proxy, so a failure leaves
 * nothing half sent. Headers the page gave are kept as they are; implied ones only fill gaps, and
 * they come last because the decoding choice depends on what the page itself asked for.
 */
#include "facilities/http/request_options.hpp"

#include "identity.hpp"
#include "net/transfer_error.hpp"

namespace installer::http_facility {
namespace {

// Null means no headers. One malformed pair fails the whole list, and repeated names stay separate
// entries in the page's order.
Result<net::HeaderPairs> read_headers(const Json& value) {
  net::HeaderPairs headers;
  if (value.is_null()) return headers;
  if (!value.is_array()) return fail("invalid request headers: expected a list of [name, value] pairs");
  for (const auto& pair : value) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      return fail("invalid request headers: expected a list of [name, value] pairs");
    headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return headers;
}

// An explicit proxy replaces the system's settings for this request.
Result<net::ProxyRules> read_proxy(const Json& value) {
  if (value.is_null()) return net::lookup_system_proxy();
  const Json* all = value.is_object() && value.contains("all") ? &value.at("all") : nullptr;
  if (!all || !all->is_object() || !all->contains("url") || !all->at("url").is_string())
    return fail("invalid proxy option: expected {\"all\": {\"url\": …, \"noProxy\": …}}");
  const auto& url = all->at("url").get_ref<const std::string&>();
  auto proxy = net::parse_proxy_uri(url);
  if (!proxy) return fail("invalid proxy url: " + url);
  std::string no_proxy;
  // A noProxy that is missing or not a string is ignored rather than refused, unlike a bad url.
  if (auto it = all->find("noProxy"); it != all->end() && it->is_string()) no_proxy = it->get<std::string>();
  return net::ProxyRules::for_all(std::move(*proxy), net::NoProxy::parse(no_proxy));
}

// Headers a browser's fetch would add that the exchange does not.
void add_implied_headers(net::HttpRequest& request) {
  auto& headers = request.headers;
  // Tests whether a body is present, not its length: an empty body still gets a type.
  if (request.body && !net::has_header(headers, "content-type"))
    headers.emplace_back("Content-Type", "text/plain;charset=UTF-8");
  if (!net::has_header(headers, "user-agent")) headers.emplace_back("User-Agent", default_user_agent());
  // A range counts bytes of the encoded content, and a slice out of the middle of a compressed
  // stream cannot be decoded by itself, so the plain form is requested.
  if (net::has_header(headers, "range") && !net::has_header(headers, "accept-encoding"))
    headers.emplace_back("Accept-Encoding", "identity");
  if (!request.body && (request.method == "POST" || request.method == "PUT") &&
      !net::has_header(headers, "content-length"))
    headers.emplace_back("Content-Length", "0");
}

}  // namespace

std::string default_user_agent() { return std::string(identity::kProductName) + "/" + identity::kVersion; }

Result<net::HttpRequest> request_from_args(const Args& args) {
  const auto& url_text = args.string("url");
  // Comes before parsing, so an overlong URL fails with its own error and is not repeated in the
  // message below.
  if (auto length = net::check_url_length(url_text); !length) return length.error();
  auto url = net::parse_http_url(url_text);
  if (!url) return fail("url not allowed: only http and https URLs may be requested (" + url_text + ")");

  net::HttpRequest request;
  request.url = std::move(*url);
  request.method = args.string("method");
  // Methods that would turn the connection into a tunnel or echo credentials back are refused, as
  // browsers refuse them.
  for (const char* forbidden : {"CONNECT", "TRACE", "TRACK"})
    if (net::equal_ignoring_case(request.method, forbidden)) return fail("method not allowed: " + request.method);
  auto headers = read_headers(args.json("headers"));
  if (!headers) return headers.error();
  request.headers = std::move(*headers);
  request.body = args.optional_string("body");
  auto proxies = read_proxy(args.json("proxy"));
  if (!proxies) return proxies.error();
  request.proxies = std::move(*proxies);
  // A body is decoded only for a page that asked for a coding itself; nothing else advertises one.
  request.decode_content = net::has_header(request.headers, "accept-encoding");
  // Has to follow the decoding choice: for a page that sends only Range, this adds Accept-Encoding
  // itself, which would otherwise turn decoding on.
  add_implied_headers(request);
  return request;
}

}  // namespace installer::http_facility
