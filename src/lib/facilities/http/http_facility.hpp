#pragma once
// The page's HTTP client: "http.fetch" sends one request and answers the whole response,
// "http.cancel" stops a request in flight. Only http and https URLs are allowed. With "maxBodySize"
// the page caps the body it accepts: past it the request stops and fails. A request of a page that
// is gone stops; one that moves no byte for `stall_limit` fails as broken.

#include <chrono>

#include "bridge/command_table.hpp"
#include "net/http_exchange.hpp"

namespace installer {

void add_http_facility(CommandTable& table, std::chrono::milliseconds stall_limit = net::kStallLimit);

}  // namespace installer
