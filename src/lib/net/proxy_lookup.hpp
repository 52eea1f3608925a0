#pragma once
// The one place that decides which proxy a request uses. Downloads, the page's HTTP facility and
// get_system_proxy all ask it; libcurl's own environment handling is never used.

#include <functional>
#include <optional>
#include <string>

#include "net/no_proxy.hpp"
#include "net/proxy_uri.hpp"
#include "net/url.hpp"
#include "platform/system_proxy_settings.hpp"

namespace installer::net {

// Reads one environment variable; nothing when it is not set.
using EnvReader = std::function<std::optional<std::string>(const std::string& name)>;

class ProxyRules {
 public:
  // No proxy for anything.
  static ProxyRules none() { return ProxyRules(); }
  // One proxy for every scheme, except the hosts of `no_proxy`.
  static ProxyRules for_all(ProxyUri proxy, NoProxy no_proxy);

  // The proxy for a request to `url`, or nothing to connect directly.
  std::optional<ProxyUri> proxy_for(const HttpUrl& url) const;

 private:
  friend ProxyRules lookup_system_proxy(const EnvReader&, const std::function<platform::SystemProxySettings()>&);

  std::optional<ProxyUri> all_;
  std::optional<ProxyUri> http_;
  std::optional<ProxyUri> https_;
  NoProxy no_proxy_;
};

// The system proxy lookup from the given sources: the CGI switch, the environment (upper-case names
// first), then the system settings for HTTP and HTTPS the environment leaves unset.
ProxyRules lookup_system_proxy(const EnvReader& env,
                               const std::function<platform::SystemProxySettings()>& system_settings);

// The same from the process environment and the platform's settings, read afresh.
ProxyRules lookup_system_proxy();

// The setting of one protocol as a proxy value ("host:port" or "host"), or nothing when it does not
// count.
std::optional<std::string> system_setting_value(const platform::ProxyServerSetting& setting);

// get_system_proxy's answer: the proxy for http://localhost, else for https://localhost.
std::optional<std::string> system_proxy_display(const ProxyRules& rules);

}  // namespace installer::net
