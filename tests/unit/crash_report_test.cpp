/*
 * Sends crash reports to a local scripted server acting as proxy, and checks the report's JSON
 * text and the command-line test for reporter mode. The body tests share one fixed set of facts,
 * so the expected strings can be written out in full. The proxy test changes the process
 * environment, so it clears the variables before it starts and again after each send.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "crash/crash_report.hpp"
#include "crash/crash_reporter.hpp"
#include "identity.hpp"
#include "net/http_exchange.hpp"
#include "scripted_server.hpp"
#include "settings.hpp"

using namespace installer;

namespace {

// Member names in the order they stand in the text; ordered_json keeps that order, while plain
// nlohmann::json would sort the names and hide a wrong one.
std::vector<std::string> member_names(const nlohmann::ordered_json& object) {
  std::vector<std::string> names;
  for (const auto& item : object.items()) names.push_back(item.key());
  return names;
}

// The record's members are added out of alphabetical order, name before frequency for one, so the
// expected file text differs from the order of insertion.
CrashFacts sample_facts() {
  CrashFacts facts;
  facts.payload = "boom";
  facts.location = "src/x:3:7";
  facts.unix_seconds = 1700000000;
  Json record = Json::object();
  record["hostname"] = "studio";
  record["name"] = "MacBookPro18,3";
  record["cpus"] = Json::array({Json{{"name", "cpu0"}, {"frequency", 2400}, {"cpu_usage", 12.5}}});
  record["cpu_count"] = 1;
  facts.system_info = record;
  facts.user_id = kPlaceholderMachineId;
  return facts;
}

// The requests a scripted server received as a proxy since the last time it was asked.
Json proxied_requests(const ScriptedServer& proxy) {
  struct Collect : net::ResponseSink {
    std::string body;
    Status on_head(const net::ResponseHead&) override { return success(); }
    Status on_body(std::string_view chunk) override {
      body.append(chunk);
      return success();
    }
  } sink;
  net::HttpRequest request;
  request.url = *net::parse_http_url(proxy.url("/proxied"));
  EXPECT_TRUE(net::exchange(request, sink).ok());
  return Json::parse(sink.body);
}

// REQUEST_METHOD is cleared along with the proxy variables because its presence alone changes the
// lookup's answer.
void clear_proxy_environment() {
  for (const char* name : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy",
                           "NO_PROXY", "no_proxy", "REQUEST_METHOD"})
    unsetenv(name);
}

}  // namespace

// The crash report takes the way every other request takes: the one proxy lookup decides (upper-case
// variables, the CGI switch, exclusions with a port).
TEST(CrashReport, GoesThroughTheProxyTheLookupFinds) {
  clear_proxy_environment();
  ScriptedServer proxy;
  const std::string proxy_url = proxy.url("");
  const std::string endpoint = std::string(settings::kFeedbackServer) + "/feedback/software";
  const std::string authority = endpoint.substr(7, endpoint.find('/', 7) - 7);  // host:port
  struct Case {
    std::map<std::string, std::string> env;
    bool through_proxy;
  };
  // With REQUEST_METHOD set even the lower-case http_proxy is ignored, and a NO_PROXY entry of
  // host and port excludes exactly this endpoint.
  const Case cases[] = {
      {{{"HTTP_PROXY", proxy_url}}, true},
      {{{"ALL_PROXY", proxy_url}}, true},
      {{{"http_proxy", proxy_url}, {"REQUEST_METHOD", "GET"}}, false},
      {{{"HTTP_PROXY", proxy_url}, {"NO_PROXY", authority}}, false},
  };
  for (const auto& c : cases) {
    for (const auto& [name, value] : c.env) setenv(name.c_str(), value.c_str(), 1);
    send_crash_report(R"({"attachment":"[]"})");
    // Cleared before the proxy is asked, so that the question itself is not subject to the case's
    // variables and nothing leaks into the next case.
    clear_proxy_environment();
    const Json seen = proxied_requests(proxy);
    if (!c.through_proxy) {
      EXPECT_TRUE(seen.empty()) << c.env.begin()->first << ": " << seen.dump();
      continue;
    }
    // Stops the test here when nothing arrived, since the lines below index the first request.
    ASSERT_EQ(seen.size(), 1u) << c.env.begin()->first;
    EXPECT_EQ(seen[0]["method"], "POST");
    // A proxy is given the whole URL as the target, not just the path.
    EXPECT_EQ(seen[0]["target"], endpoint);
    EXPECT_EQ(seen[0]["body"], R"({"attachment":"[]"})");
    bool json_type = false;
    for (const auto& h : seen[0]["headers"]) json_type |= h[0] == "Content-Type" && h[1] == "application/json";
    EXPECT_TRUE(json_type);
  }
}

TEST(CrashReport, MembersAreStringsInByteOrder) {
  const std::string body = crash_report_body(sample_facts());
  const auto report = nlohmann::ordered_json::parse(body);  // keeps the order as written
  EXPECT_EQ(member_names(report), (std::vector<std::string>{"attachment", "content", "event", "file", "os", "product",
                                                            "userID", "version"}));
  for (const auto& item : report.items()) EXPECT_TRUE(item.value().is_string()) << item.key();
  EXPECT_EQ(report["attachment"], "[]");
  EXPECT_EQ(report["event"], "installer");
  EXPECT_EQ(report["os"], "mac");
  EXPECT_EQ(report["product"], "Lumora Melodrift");
  EXPECT_EQ(report["userID"], "0000-0000-0000-0000");
  EXPECT_EQ(report["version"], identity::kShellVersion);
  // rfind from position 0 is a starts-with test; it also rules out any blank before the first
  // member.
  EXPECT_EQ(body.rfind("{\"attachment\":", 0), 0u);
}

TEST(CrashReport, ContentCarriesPayloadWithTrailingBlankAndLocation) {
  const auto report = nlohmann::json::parse(crash_report_body(sample_facts()));
  EXPECT_EQ(report["content"], std::string(identity::kShellName) + " run fail\npayload boom \nlocation src/x:3:7");
}

TEST(CrashReport, FileHoldsTheTimeAndTheRecordWithSortedMembersAtEveryLevel) {
  const auto report = nlohmann::json::parse(crash_report_body(sample_facts()));
  const std::string file = report["file"];
  const std::string prefix = "[1700000000] SYSTEM INFO \n\n";
  // The prefix must hold before it is cut off below, as substr throws when the text is shorter.
  ASSERT_EQ(file.rfind(prefix, 0), 0u) << file;
  EXPECT_EQ(file.substr(prefix.size()),
            R"({"cpu_count":1,"cpus":[{"cpu_usage":12.5,"frequency":2400,"name":"cpu0"}],"hostname":"studio","name":"MacBookPro18,3"})");
}

TEST(CrashReport, ReporterModeIsRecognisedOnlyAsTheFirstArgument) {
  char exe[] = "installer", flag[] = "--crash-report", other[] = "--automation";
  char* as_reporter[] = {exe, flag, nullptr};
  char* as_window[] = {exe, other, flag, nullptr};
  char* plain[] = {exe, nullptr};
  EXPECT_TRUE(is_crash_reporter_call(2, as_reporter));
  // The flag is present but stands second, after another argument, so this is not a reporter call.
  EXPECT_FALSE(is_crash_reporter_call(3, as_window));
  // Without arguments argv[1] is the null end marker and must not be read as text.
  EXPECT_FALSE(is_crash_reporter_call(1, plain));
}
