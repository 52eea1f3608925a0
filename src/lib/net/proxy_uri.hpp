#pragma once
// A proxy as the environment or the system settings name it.

#include <cstdint>
#include <optional>
#include <string>

namespace installer::net {

struct ProxyUri {
  std::string scheme;  // http, https, socks4, socks4a, socks5 or socks5h
  std::string user;    // credentials, kept for the connection and never shown
  std::string password;
  std::string host;    // IPv6 addresses in brackets
  std::optional<std::uint16_t> port;

  // scheme://host[:port]/ — credentials left out.
  std::string display() const;
  // The form libcurl takes, credentials included and the port always explicit.
  std::string for_connection() const;

  bool operator==(const ProxyUri&) const = default;
};

// Reads a proxy value; one without a scheme is an http proxy ("127.0.0.1:8080"). Values that do
// not parse or name another scheme give nothing.
std::optional<ProxyUri> parse_proxy_uri(const std::string& text);

}  // namespace installer::net
