#pragma once
// The page's request options as the facility sends them: URL check, method, headers (with the ones
// the facility adds itself) and the proxy choice.

#include "bridge/command.hpp"
#include "net/http_exchange.hpp"

namespace installer::http_facility {

// The User-Agent of requests that name none: "<product>/<version>".
std::string default_user_agent();

// Reads requestId's siblings: url, method, headers ([[name, value], …]), body, proxy
// ({"all": {"url", "noProxy"}} or null). Fails before anything is sent for an overlong URL, a URL
// that is not http or https, malformed options or an unreadable proxy URL.
Result<net::HttpRequest> request_from_args(const Args& args);

}  // namespace installer::http_facility
