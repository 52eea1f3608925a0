#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>
#include <string>

#include "linux/system/sys_file.hpp"
#include "platform/system_info_source.hpp"

namespace installer::platform {
namespace {

struct InterfaceListFree {
  void operator()(ifaddrs* list) const { ::freeifaddrs(list); }
};

// The kernel's 64-bit counters; the ones getifaddrs carries are 32-bit and wrap at 4 GiB.
Counter counter(const std::string& interface, const char* name) {
  std::uint64_t value = 0;
  if (auto text = read_first_line("/sys/class/net/" + interface + "/statistics/" + name)) {
    try {
      value = std::stoull(*text);
    } catch (const std::exception&) {
    }
  }
  return {value, value};  // sampled once: the previous sample is this one
}

}  // namespace

std::vector<NetworkSample> networks() {
  std::vector<NetworkSample> samples;
  ifaddrs* raw = nullptr;
  if (::getifaddrs(&raw) != 0) return samples;
  std::unique_ptr<ifaddrs, InterfaceListFree> list(raw);
  for (ifaddrs* entry = raw; entry; entry = entry->ifa_next) {
    // Each interface has exactly one link-layer entry, which also carries its hardware address.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name) continue;
    NetworkSample sample;
    sample.interface_name = entry->ifa_name;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    if (link->sll_halen == 6) std::copy_n(link->sll_addr, 6, sample.mac_address.begin());
    sample.received = counter(sample.interface_name, "rx_bytes");
    sample.transmitted = counter(sample.interface_name, "tx_bytes");
    sample.packets_received = counter(sample.interface_name, "rx_packets");
    sample.packets_transmitted = counter(sample.interface_name, "tx_packets");
    sample.errors_on_received = counter(sample.interface_name, "rx_errors");
    sample.errors_on_transmitted = counter(sample.interface_name, "tx_errors");
    samples.push_back(std::move(sample));
  }
  return samples;
}

}  // namespace installer::platform
