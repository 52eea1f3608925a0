/*
 * Turns a comma-separated exclusion list into entries once, then tests a request's host and port
 * against them. Each entry becomes either address bytes with a prefix length or a lower-case
 * domain pattern, and that choice, made while parsing, decides how hosts are compared later. No
 * name is resolved, so an address entry matches only a host written as an address. A piece that
 * cannot be read is dropped and the rest still count.
 */
#include "net/no_proxy.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace installer::net {
namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The whole text must be one number that fits the type: for a 16-bit port, "80x" stops early and
// "70000" is out of range, so both give nothing.
template <class Number>
std::optional<Number> number(const std::string& text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An address in network byte order, IPv4 in the first four bytes.
bool read_address(const std::string& text, int& family, std::array<unsigned char, 16>& bytes) {
  bytes.fill(0);
  if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) {
    family = AF_INET;
    return true;
  }
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) {
    family = AF_INET6;
    return true;
  }
  return false;
}

bool in_network(const std::array<unsigned char, 16>& address, const std::array<unsigned char, 16>& network,
                unsigned prefix) {
  for (unsigned bit = 0; bit < prefix; ++bit) {
    const unsigned mask = 0x80u >> (bit % 8);
    if ((address[bit / 8] & mask) != (network[bit / 8] & mask)) return false;
  }
  return true;
}

}  // namespace

NoProxy NoProxy::parse(const std::string& list) {
  NoProxy out;
  std::stringstream stream(list);
  std::string piece;
  while (std::getline(stream, piece, ',')) {
    const std::string entry = lower(trim(piece));
    if (entry.empty()) continue;
    if (entry == "*") {
      out.everything_ = true;
      continue;
    }
    if (auto parsed = parse_entry(entry)) out.entries_.push_back(std::move(*parsed));
  }
  return out;
}

// Needs non-empty text, because the first character is read at once; parse() skips empty pieces
// before calling.
std::optional<NoProxy::Entry> NoProxy::parse_entry(std::string text) {
  Entry entry;
  // A port is split off only where it cannot be part of an address: "[v6]:port" or a single colon.
  if (text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    const std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':' || !(entry.port = number<std::uint16_t>(rest.substr(1)))) return std::nullopt;
    }
    text = text.substr(1, close - 1);
  } else if (const auto colon = text.find(':'); colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
    if (!(entry.port = number<std::uint16_t>(text.substr(colon + 1)))) return std::nullopt;
    text = text.substr(0, colon);
  }

  Network network;
  const auto slash = text.find('/');
  const std::string address = text.substr(0, slash);
  if (read_address(address, network.family, network.bytes)) {
    const unsigned width = network.family == AF_INET ? 32 : 128;
    network.prefix = width;
    if (slash != std::string::npos) {
      auto prefix = number<unsigned>(text.substr(slash + 1));
      if (!prefix || *prefix > width) return std::nullopt;
      network.prefix = *prefix;
    }
    entry.target = network;
    return entry;
  }
  // What is not an address is a domain, which cannot take a prefix length. Refusing empty text, as
  // left by ":80", lets matches() read the pattern's first character.
  if (slash != std::string::npos || text.empty()) return std::nullopt;
  entry.target = text;
  return entry;
}

bool NoProxy::matches(const Entry& entry, const std::string& host) {
  if (const auto* network = std::get_if<Network>(&entry.target)) {
    int family = 0;
    std::array<unsigned char, 16> bytes{};
    // Without the family check, an IPv4 network could match an IPv6 host whose first bytes happen
    // to be equal.
    return read_address(host, family, bytes) && family == network->family &&
           in_network(bytes, network->bytes, network->prefix);
  }
  const auto& domain = std::get<std::string>(entry.target);
  if (domain.front() == '.') {
    // ".example.com" covers every subdomain and example.com itself.
    return host == domain.substr(1) || (host.size() > domain.size() && host.ends_with(domain));
  }
  // The dot test keeps "example.com" from matching "badexample.com", where index 14 - 11 - 1 = 2
  // holds 'd'. The size test before it keeps that index from wrapping below zero.
  return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                            host[host.size() - domain.size() - 1] == '.');
}

bool NoProxy::excludes(const std::string& raw_host, std::uint16_t port) const {
  if (everything_) return true;
  // Entries were lower-cased by parse() and the comparisons are case-sensitive, so the host needs
  // the same folding.
  const std::string host = lower(raw_host);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return (!entry.port || *entry.port == port) && matches(entry, host);
  });
}

}  // namespace installer::net
