#pragma once
// The page's HTTP client: "http.fetch" sends one request and answers the whole response,
// "http.cancel" stops a request in flight. Only http and https URLs are allowed.

#include "bridge/command_table.hpp"

namespace installer {

void add_http_facility(CommandTable& table);

}  // namespace installer
