#include <gtest/gtest.h>

#include <map>

#include "net/proxy_lookup.hpp"

using namespace installer;
using namespace installer::net;

namespace {

HttpUrl url(const std::string& text) {
  auto parsed = parse_http_url(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.ok() ? *parsed : HttpUrl{};
}

EnvReader env_of(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
}

platform::ProxyServerSetting enabled(const std::string& host, std::optional<long long> port) {
  return {1, host, port};
}

std::function<platform::SystemProxySettings()> system_of(platform::SystemProxySettings settings) {
  return [settings] { return settings; };
}

const auto no_system = system_of({});

std::string proxy_of(const ProxyRules& rules, const std::string& target) {
  auto proxy = rules.proxy_for(url(target));
  return proxy ? proxy->display() : "none";
}

}  // namespace

TEST(NoProxy, EntriesExcludeTheirHosts) {
  struct Case {
    const char* list;
    const char* target;
    bool excluded;
  };
  const Case cases[] = {
      {"*", "http://anything.example:81/", true},
      {"*", "http://10.1.2.3/", true},
      {"example.com", "http://example.com/", true},
      {"example.com", "http://www.example.com/", true},
      {"example.com", "http://badexample.com/", false},
      {".example.com", "http://example.com/", true},
      {".example.com", "http://a.b.example.com/", true},
      {".example.com", "http://badexample.com/", false},
      {"EXAMPLE.com", "http://Example.COM/", true},
      {"10.0.0.1", "http://10.0.0.1:8080/", true},
      {"10.0.0.1", "http://10.0.0.2/", false},
      {"10.0.0.0/8", "http://10.200.3.4/", true},
      {"10.0.0.0/8", "http://11.0.0.1/", false},
      {"192.168.1.0/24", "http://192.168.1.77/", true},
      {"::1", "http://[::1]:8080/", true},
      {"fd00::/8", "http://[fd12::5]/", true},
      {"fd00::/8", "http://10.0.0.1/", false},
      {"127.0.0.1", "http://localhost/", false},
      // With a port, only that port: the page's direct retry passes the URL's authority.
      {"127.0.0.1:8443", "https://127.0.0.1:8443/a", true},
      {"127.0.0.1:8443", "https://127.0.0.1:9443/a", false},
      {"localhost:8080", "http://localhost:8080/", true},
      {"localhost:8080", "http://localhost/", false},
      {"example.com:443", "https://example.com/", true},
      {"[::1]:8080", "http://[::1]:8080/", true},
      {"[::1]:8080", "http://[::1]:8081/", false},
      {" a.test , b.test ", "http://b.test/", true},
      {"", "http://a.test/", false},
      {"bad/33, 10.0.0.0/40", "http://10.0.0.1/", false},
  };
  for (const auto& c : cases) {
    auto target = url(c.target);
    EXPECT_EQ(NoProxy::parse(c.list).excludes(target.host, target.port), c.excluded) << c.list << " vs " << c.target;
  }
}

TEST(ProxyUri, ReadsTheSchemesItKnowsAndDefaultsToHttp) {
  struct Case {
    const char* text;
    const char* display;     // nullptr: rejected
    const char* connection;
  };
  const Case cases[] = {
      {"127.0.0.1:8080", "http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {"proxy.test", "http://proxy.test/", "http://proxy.test:80"},
      {"http://proxy.test:3128", "http://proxy.test:3128/", "http://proxy.test:3128"},
      {"https://proxy.test", "https://proxy.test/", "https://proxy.test:443"},
      {"socks5://127.0.0.1:1080", "socks5://127.0.0.1:1080/", "socks5://127.0.0.1:1080"},
      {"socks5h://proxy.test", "socks5h://proxy.test/", "socks5h://proxy.test:1080"},
      {"socks4a://p:9", "socks4a://p:9/", "socks4a://p:9"},
      {"http://user:se%40cret@proxy.test:8080/", "http://proxy.test:8080/", "http://user:se%40cret@proxy.test:8080"},
      {"http://[::1]:3128", "http://[::1]:3128/", "http://[::1]:3128"},
      // Shown as written: an explicit default port and the host's case stay.
      {"http://Proxy.Example:80", "http://Proxy.Example:80/", "http://Proxy.Example:80"},
      {"https://Sec.Example:443", "https://Sec.Example:443/", "https://Sec.Example:443"},
      {"Corp-Proxy:8080", "http://Corp-Proxy:8080/", "http://Corp-Proxy:8080"},
      {"ftp://proxy.test:21", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"http://", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    auto proxy = parse_proxy_uri(c.text);
    if (!c.display) {
      EXPECT_FALSE(proxy) << c.text;
      continue;
    }
    ASSERT_TRUE(proxy) << c.text;
    EXPECT_EQ(proxy->display(), c.display) << c.text;
    EXPECT_EQ(proxy->for_connection(), c.connection) << c.text;
  }
}

TEST(ProxyLookup, EnvironmentUpperCaseFirstThenLowerCaseThenSystem) {
  const auto system = system_of({enabled("10.0.0.1", 3128), enabled("10.0.0.2", 3129)});
  auto rules = lookup_system_proxy(env_of({{"HTTP_PROXY", "http://upper:1"}, {"http_proxy", "http://lower:2"},
                                          {"https_proxy", "socks5://lower:3"}}),
                                   system);
  EXPECT_EQ(proxy_of(rules, "http://a.test/"), "http://upper:1/");
  EXPECT_EQ(proxy_of(rules, "https://a.test/"), "socks5://lower:3/");

  rules = lookup_system_proxy(env_of({}), system);
  EXPECT_EQ(proxy_of(rules, "http://a.test/"), "http://10.0.0.1:3128/");
  EXPECT_EQ(proxy_of(rules, "https://a.test/"), "http://10.0.0.2:3129/");

  // Empty or unreadable values count as not set.
  rules = lookup_system_proxy(env_of({{"HTTP_PROXY", ""}, {"HTTPS_PROXY", "ftp://x:1"}}), system);
  EXPECT_EQ(proxy_of(rules, "http://a.test/"), "http://10.0.0.1:3128/");
  EXPECT_EQ(proxy_of(rules, "https://a.test/"), "http://10.0.0.2:3129/");
}

// An upper-case variable that is set decides, even empty or unreadable: the lower-case one behind it
// is a leftover that someone overrode.
TEST(ProxyLookup, ASetUpperCaseVariableWinsEvenEmptyOrUnreadable) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string http, https;
  };
  const Case cases[] = {
      {{{"HTTP_PROXY", ""}, {"http_proxy", "lower:1"}}, "none", "none"},
      {{{"HTTP_PROXY", "ftp://x:1"}, {"http_proxy", "lower:1"}}, "none", "none"},
      {{{"HTTPS_PROXY", ""}, {"https_proxy", "lower:2"}}, "none", "none"},
      {{{"ALL_PROXY", ""}, {"all_proxy", "lower:3"}}, "none", "none"},
      {{{"http_proxy", "lower:1"}}, "http://lower:1/", "none"},
      {{{"NO_PROXY", ""}, {"no_proxy", "a.test"}, {"ALL_PROXY", "p:1"}}, "http://p:1/", "http://p:1/"},
  };
  for (const auto& c : cases) {
    auto rules = lookup_system_proxy(env_of(c.env), no_system);
    EXPECT_EQ(proxy_of(rules, "http://a.test/"), c.http) << c.env.begin()->first;
    EXPECT_EQ(proxy_of(rules, "https://a.test/"), c.https) << c.env.begin()->first;
  }
}

TEST(ProxyLookup, AllProxyIsTheFallbackForBothSchemes) {
  auto rules = lookup_system_proxy(env_of({{"all_proxy", "socks5h://all:1080"}, {"HTTPS_PROXY", "https://sec:1"}}),
                                   no_system);
  EXPECT_EQ(proxy_of(rules, "http://a.test/"), "socks5h://all:1080/");
  EXPECT_EQ(proxy_of(rules, "https://a.test/"), "https://sec:1/");
}

TEST(ProxyLookup, NoProxyFromUpperCaseOnlyWhenPresent) {
  auto rules = lookup_system_proxy(
      env_of({{"HTTP_PROXY", "p:1"}, {"NO_PROXY", "a.test"}, {"no_proxy", "b.test"}}), no_system);
  EXPECT_EQ(proxy_of(rules, "http://a.test/"), "none");
  EXPECT_EQ(proxy_of(rules, "http://b.test/"), "http://p:1/");
  rules = lookup_system_proxy(env_of({{"HTTP_PROXY", "p:1"}, {"no_proxy", "b.test"}}), no_system);
  EXPECT_EQ(proxy_of(rules, "http://b.test/"), "none");
}

TEST(ProxyLookup, RequestMethodSwitchesEveryProxyOff) {
  auto rules = lookup_system_proxy(env_of({{"REQUEST_METHOD", ""}, {"HTTP_PROXY", "p:1"}, {"ALL_PROXY", "q:2"}}),
                                   system_of({enabled("10.0.0.1", 3128), enabled("10.0.0.2", 3129)}));
  EXPECT_EQ(proxy_of(rules, "http://a.test/"), "none");
  EXPECT_EQ(proxy_of(rules, "https://a.test/"), "none");
}

TEST(ProxyLookup, SystemSettingCountsOnlyWhenEnabledWithAHost) {
  struct Case {
    platform::ProxyServerSetting setting;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {{1, "10.0.0.1", 3128}, "10.0.0.1:3128"},
      {{1, "10.0.0.1", std::nullopt}, "10.0.0.1"},
      {{0, "10.0.0.1", 3128}, std::nullopt},
      {{2, "10.0.0.1", 3128}, std::nullopt},
      {{std::nullopt, "10.0.0.1", 3128}, std::nullopt},
      {{1, std::nullopt, 3128}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(system_setting_value(c.setting), c.value);
}

TEST(GetSystemProxy, ProbesHttpThenHttpsLocalhost) {
  struct Case {
    std::map<std::string, std::string> env;
    platform::SystemProxySettings system;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {{}, {enabled("10.0.0.1", 3128), {}}, "http://10.0.0.1:3128/"},
      {{}, {{}, enabled("10.0.0.2", 443)}, "http://10.0.0.2:443/"},
      {{}, {{0, "10.0.0.1", 3128}, {}}, std::nullopt},
      {{{"HTTP_PROXY", "socks5://127.0.0.1:1080"}}, {}, "socks5://127.0.0.1:1080/"},
      {{{"HTTP_PROXY", "127.0.0.1:8080"}}, {}, "http://127.0.0.1:8080/"},
      {{{"HTTP_PROXY", "p:1"}, {"NO_PROXY", "localhost"}}, {enabled("10.0.0.1", 3128), {}}, std::nullopt},
      {{{"REQUEST_METHOD", "GET"}}, {enabled("10.0.0.1", 3128), {}}, std::nullopt},
      {{}, {}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(system_proxy_display(lookup_system_proxy(env_of(c.env), system_of(c.system))), c.answer);
}
