#pragma once
// The exclusion list: hosts reached without a proxy.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace installer::net {

class NoProxy {
 public:
  // A comma-separated list; each entry, trimmed, is "*", an IP address, an IP network in CIDR form,
  // a domain name or ".domain". Any of them but "*" may carry ":port" (IPv6 as "[addr]:port"), and
  // then excludes only that port.
  static NoProxy parse(const std::string& list);

  bool excludes(const std::string& host, std::uint16_t port) const;

 private:
  struct Network {
    std::array<unsigned char, 16> bytes{};
    int family = 0;  // AF_INET or AF_INET6
    unsigned prefix = 0;
  };
  struct Entry {
    std::variant<std::string, Network> target;  // an address range or a domain pattern
    std::optional<std::uint16_t> port;
  };

  static std::optional<Entry> parse_entry(std::string text);
  static bool matches(const Entry& entry, const std::string& host);

  bool everything_ = false;
  std::vector<Entry> entries_;
};

}  // namespace installer::net
