#pragma once
// macOS keeps the desktop's proxy settings as a dictionary in its system configuration store. This is
// the dictionary in plain C++ and the reading of the HTTP and HTTPS entries from it; the macOS layer
// only converts the system's dictionary into this form.

#include <map>
#include <string>
#include <variant>

#include "platform/system_proxy_settings.hpp"

namespace installer::net {

// A value of the dictionary, reduced to what the reading tells apart: a number whose value is an exact
// integer, a string, or anything else (a fractional number, a boolean, an array, …).
using ProxyDictionaryValue = std::variant<std::monostate, long long, std::string>;
using ProxyDictionary = std::map<std::string, ProxyDictionaryValue>;

// Enable, host and port of HTTP and HTTPS, under the system's key names ("HTTPEnable", "HTTPProxy",
// "HTTPPort", "HTTPSEnable", …). A value of the wrong kind is left out, as if the key were missing.
platform::SystemProxySettings proxy_settings_from_dictionary(const ProxyDictionary& dictionary);

}  // namespace installer::net
