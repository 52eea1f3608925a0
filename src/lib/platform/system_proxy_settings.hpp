#pragma once
// The desktop's own proxy settings for HTTP and HTTPS. On macOS they come from the proxy dictionary
// of the system configuration dynamic store; on Linux from the desktop's settings.

#include <optional>
#include <string>

namespace installer::platform {

// One protocol's setting, as raw as the system keeps it; the shared lookup decides what counts.
struct ProxyServerSetting {
  std::optional<long long> enable;  // counts only when exactly 1
  std::optional<std::string> host;  // counts only when it is a string
  std::optional<long long> port;    // appended only when it is a number
};

struct SystemProxySettings {
  ProxyServerSetting http;
  ProxyServerSetting https;
};

// Reads the settings afresh; unreadable settings come back empty.
SystemProxySettings read_system_proxy_settings();

}  // namespace installer::platform
