#include "net/proxy_lookup.hpp"

#include <cstdlib>

namespace installer::net {
namespace {

// The upper-case variable when it is set, else the lower-case one. A set upper-case variable wins
// even when it is empty or unreadable: someone cleared or overrode it on purpose, so a lower-case
// leftover must not come back.
std::optional<std::string> env_value(const EnvReader& env, const std::string& upper, const std::string& lower) {
  if (auto value = env(upper)) return value;
  return env(lower);
}

std::optional<ProxyUri> env_proxy(const EnvReader& env, const std::string& upper, const std::string& lower) {
  auto value = env_value(env, upper, lower);
  return value ? parse_proxy_uri(*value) : std::nullopt;
}

std::optional<ProxyUri> system_proxy(const platform::ProxyServerSetting& setting) {
  auto value = system_setting_value(setting);
  return value ? parse_proxy_uri(*value) : std::nullopt;
}

}  // namespace

ProxyRules ProxyRules::for_all(ProxyUri proxy, NoProxy no_proxy) {
  ProxyRules rules;
  rules.all_ = std::move(proxy);
  rules.no_proxy_ = std::move(no_proxy);
  return rules;
}

std::optional<ProxyUri> ProxyRules::proxy_for(const HttpUrl& url) const {
  if (no_proxy_.excludes(url.host, url.port)) return std::nullopt;
  const auto& specific = url.scheme == "https" ? https_ : http_;
  return specific ? specific : all_;
}

std::optional<std::string> system_setting_value(const platform::ProxyServerSetting& setting) {
  if (setting.enable != 1 || !setting.host) return std::nullopt;
  if (setting.port) return *setting.host + ":" + std::to_string(*setting.port);
  return *setting.host;
}

ProxyRules lookup_system_proxy(const EnvReader& env,
                               const std::function<platform::SystemProxySettings()>& system_settings) {
  // Under CGI, HTTP_PROXY may come from a request header ("Proxy:"), so nothing is trusted.
  if (env("REQUEST_METHOD")) return ProxyRules::none();
  ProxyRules rules;
  rules.all_ = env_proxy(env, "ALL_PROXY", "all_proxy");
  rules.http_ = env_proxy(env, "HTTP_PROXY", "http_proxy");
  rules.https_ = env_proxy(env, "HTTPS_PROXY", "https_proxy");
  if (!rules.http_ || !rules.https_) {
    const auto settings = system_settings();
    if (!rules.http_) rules.http_ = system_proxy(settings.http);
    if (!rules.https_) rules.https_ = system_proxy(settings.https);
  }
  if (auto exclusions = env_value(env, "NO_PROXY", "no_proxy")) rules.no_proxy_ = NoProxy::parse(*exclusions);
  return rules;
}

ProxyRules lookup_system_proxy() {
  return lookup_system_proxy(
      [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
      },
      platform::read_system_proxy_settings);
}

std::optional<std::string> system_proxy_display(const ProxyRules& rules) {
  for (const char* probe : {"http://localhost", "https://localhost"}) {
    auto url = parse_http_url(probe);
    if (!url) continue;
    if (auto proxy = rules.proxy_for(*url)) return proxy->display();
  }
  return std::nullopt;
}

}  // namespace installer::net
