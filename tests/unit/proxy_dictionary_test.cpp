#include <gtest/gtest.h>

#include "net/proxy_dictionary.hpp"
#include "net/proxy_lookup.hpp"

using namespace installer;
using namespace installer::net;

namespace {

const ProxyDictionaryValue kOther{};  // a boolean, a fraction, an array: none of the kinds read

// get_system_proxy's answer with no proxy variables set and this dictionary as the system's settings.
std::optional<std::string> answer_for(const ProxyDictionary& dictionary) {
  const auto no_env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  return system_proxy_display(lookup_system_proxy(no_env, [&] { return proxy_settings_from_dictionary(dictionary); }));
}

}  // namespace

TEST(ProxyDictionary, SystemDictionariesGiveTheProxyOfTheirEnabledProtocol) {
  struct Case {
    const char* what;
    ProxyDictionary dictionary;
    std::optional<std::string> answer;
  };
  const std::vector<Case> cases = {
      {"nothing configured", {}, std::nullopt},
      {"HTTP on", {{"HTTPEnable", 1LL}, {"HTTPProxy", "10.0.0.1"}, {"HTTPPort", 3128LL}}, "http://10.0.0.1:3128/"},
      {"HTTP off", {{"HTTPEnable", 0LL}, {"HTTPProxy", "10.0.0.1"}, {"HTTPPort", 3128LL}}, std::nullopt},
      {"only HTTPS", {{"HTTPSEnable", 1LL}, {"HTTPSProxy", "10.0.0.2"}, {"HTTPSPort", 8443LL}}, "http://10.0.0.2:8443/"},
      {"HTTP before HTTPS",
       {{"HTTPEnable", 1LL}, {"HTTPProxy", "h1"}, {"HTTPPort", 1LL},
        {"HTTPSEnable", 1LL}, {"HTTPSProxy", "h2"}, {"HTTPSPort", 2LL}},
       "http://h1:1/"},
      {"HTTPS keys do not switch HTTP on", {{"HTTPSEnable", 1LL}, {"HTTPProxy", "10.0.0.1"}}, std::nullopt},
      {"port that is no number", {{"HTTPEnable", 1LL}, {"HTTPProxy", "10.0.0.1"}, {"HTTPPort", "3128"}},
       "http://10.0.0.1/"},
      {"enable flag as text", {{"HTTPEnable", "1"}, {"HTTPProxy", "10.0.0.1"}}, std::nullopt},
      {"enable flag of another kind", {{"HTTPEnable", kOther}, {"HTTPProxy", "10.0.0.1"}}, std::nullopt},
      {"host that is no string", {{"HTTPEnable", 1LL}, {"HTTPProxy", 10LL}, {"HTTPPort", 3128LL}}, std::nullopt},
      {"other keys ignored",
       {{"HTTPEnable", 1LL}, {"HTTPProxy", "10.0.0.1"}, {"ExceptionsList", kOther}, {"SOCKSEnable", 1LL},
        {"SOCKSProxy", "10.9.9.9"}, {"ProxyAutoConfigEnable", 1LL}},
       "http://10.0.0.1/"},
      {"key names are exact", {{"httpenable", 1LL}, {"HTTPProxy", "10.0.0.1"}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(answer_for(c.dictionary), c.answer) << c.what;
}

TEST(ProxyDictionary, KeepsEachProtocolsValuesAsTheSystemGaveThem) {
  const auto settings = proxy_settings_from_dictionary(
      {{"HTTPEnable", 2LL}, {"HTTPProxy", ""}, {"HTTPSEnable", 1LL}, {"HTTPSPort", 443LL}});
  EXPECT_EQ(settings.http.enable, 2);
  EXPECT_EQ(settings.http.host, "");
  EXPECT_EQ(settings.http.port, std::nullopt);
  EXPECT_EQ(settings.https.enable, 1);
  EXPECT_EQ(settings.https.host, std::nullopt);
  EXPECT_EQ(settings.https.port, 443);
}
