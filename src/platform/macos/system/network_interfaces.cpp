// The interface list of the routing socket (NET_RT_IFLIST2), whose counters are 64-bit; the ones
// getifaddrs carries are 32-bit and wrap at 4 GiB.

#include <net/if.h>
#include <net/if_dl.h>
#include <net/route.h>
#include <sys/socket.h>
#include <sys/sysctl.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/system_info_source.hpp"
#include "system/darwin_samples.hpp"

namespace installer::platform {
namespace {

// The list can grow between asking for its size and reading it; then the read fails with ENOMEM.
std::vector<char> interface_messages() {
  int request[] = {CTL_NET, PF_ROUTE, 0, 0, NET_RT_IFLIST2, 0};
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::size_t size = 0;
    if (::sysctl(request, 6, nullptr, &size, nullptr, 0) != 0) return {};
    std::vector<char> buffer(size);
    if (::sysctl(request, 6, buffer.data(), &size, nullptr, 0) == 0) {
      buffer.resize(size);
      return buffer;
    }
    if (errno != ENOMEM) return {};
  }
  return {};
}

// An RTM_IFINFO2 message: the header with the counters, then the interface's link-level address
// (name and hardware address). Copied out, since the messages are only 4-byte aligned.
std::optional<darwin::InterfaceCounters> interface_of(const char* message, std::size_t length) {
  constexpr std::size_t kLinkHeader = offsetof(sockaddr_dl, sdl_data);
  if (length < sizeof(if_msghdr2) + kLinkHeader) return std::nullopt;
  if_msghdr2 header;
  std::memcpy(&header, message, sizeof header);
  sockaddr_dl link;
  std::memcpy(&link, message + sizeof header, kLinkHeader);
  const char* names = message + sizeof header + kLinkHeader;  // sdl_data: the name, then the address
  if (sizeof header + kLinkHeader + link.sdl_nlen + link.sdl_alen > length) return std::nullopt;
  darwin::InterfaceCounters interface;
  interface.name.assign(names, link.sdl_nlen);
  interface.link_address.assign(names + link.sdl_nlen, names + link.sdl_nlen + link.sdl_alen);
  const if_data64& data = header.ifm_data;
  interface.received_bytes = data.ifi_ibytes;
  interface.sent_bytes = data.ifi_obytes;
  interface.received_packets = data.ifi_ipackets;
  interface.sent_packets = data.ifi_opackets;
  interface.receive_errors = data.ifi_ierrors;
  interface.send_errors = data.ifi_oerrors;
  return interface;
}

}  // namespace

std::vector<NetworkSample> networks() {
  const std::vector<char> messages = interface_messages();
  std::vector<darwin::InterfaceCounters> interfaces;
  for (std::size_t offset = 0; offset + sizeof(if_msghdr) <= messages.size();) {
    if_msghdr header;
    std::memcpy(&header, messages.data() + offset, sizeof header);
    if (header.ifm_msglen == 0 || offset + header.ifm_msglen > messages.size()) break;
    if (header.ifm_type == RTM_IFINFO2)
      if (auto interface = interface_of(messages.data() + offset, header.ifm_msglen))
        interfaces.push_back(std::move(*interface));
    offset += header.ifm_msglen;
  }
  return darwin::network_samples(interfaces);
}

}  // namespace installer::platform
