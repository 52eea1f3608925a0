// The proxy dictionary of the system configuration store, as the desktop's Network settings keep it,
// converted entry by entry into the plain form the shared reading understands.

#include "platform/system_proxy_settings.hpp"

#include <SystemConfiguration/SystemConfiguration.h>

#include "net/proxy_dictionary.hpp"
#include "macos/system/cf_values.hpp"

namespace installer::platform {
namespace {

net::ProxyDictionaryValue plain_value(CFTypeRef value) {
  if (auto text = cf_text(value)) return *text;
  long long number = 0;
  // False for a fraction or a value out of range: such a number is no enable flag and no port.
  if (CFGetTypeID(value) == CFNumberGetTypeID() &&
      CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongLongType, &number))
    return number;
  return {};
}

void add_entry(const void* key, const void* value, void* context) {
  const auto name = cf_text(static_cast<CFTypeRef>(key));
  if (!name || !value) return;
  (*static_cast<net::ProxyDictionary*>(context))[*name] = plain_value(static_cast<CFTypeRef>(value));
}

}  // namespace

SystemProxySettings read_system_proxy_settings() {
  // NULL: a temporary session of the store, for this one read.
  const CfOwner<CFDictionaryRef> proxies(SCDynamicStoreCopyProxies(nullptr));
  if (!proxies) return {};
  net::ProxyDictionary plain;
  CFDictionaryApplyFunction(proxies.get(), add_entry, &plain);
  return net::proxy_settings_from_dictionary(plain);
}

}  // namespace installer::platform
