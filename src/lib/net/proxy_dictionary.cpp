/*
 * Picks the enable, host and port values of HTTP and HTTPS out of the dictionary by key and type.
 * Numbers pass through as they are, without a range check; system_setting_value() later decides
 * whether a setting counts.
 */
#include "net/proxy_dictionary.hpp"

namespace installer::net {
namespace {

// The string values of kSCPropNetProxies{HTTP,HTTPS}{Enable,Proxy,Port}.
struct ProtocolKeys {
  const char* enable;
  const char* host;
  const char* port;
};
constexpr ProtocolKeys kHttpKeys{"HTTPEnable", "HTTPProxy", "HTTPPort"};
constexpr ProtocolKeys kHttpsKeys{"HTTPSEnable", "HTTPSProxy", "HTTPSPort"};

// T must be one of the variant's alternatives. A value holding another alternative makes get_if
// return null, which ends as nullopt just like an absent key.
template <class T>
std::optional<T> value_of(const ProxyDictionary& dictionary, const char* key) {
  const auto entry = dictionary.find(key);
  if (entry == dictionary.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&entry->second)) return *value;
  return std::nullopt;
}

platform::ProxyServerSetting read_protocol(const ProxyDictionary& dictionary, const ProtocolKeys& keys) {
  return {value_of<long long>(dictionary, keys.enable), value_of<std::string>(dictionary, keys.host),
          value_of<long long>(dictionary, keys.port)};
}

}  // namespace

platform::SystemProxySettings proxy_settings_from_dictionary(const ProxyDictionary& dictionary) {
  return {read_protocol(dictionary, kHttpKeys), read_protocol(dictionary, kHttpsKeys)};
}

}  // namespace installer::net
