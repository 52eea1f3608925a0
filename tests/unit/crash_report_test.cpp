#include <gtest/gtest.h>

#include "crash/crash_report.hpp"
#include "crash/crash_reporter.hpp"
#include "identity.hpp"

using namespace installer;

namespace {

std::vector<std::string> member_names(const nlohmann::ordered_json& object) {
  std::vector<std::string> names;
  for (const auto& item : object.items()) names.push_back(item.key());
  return names;
}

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

}  // namespace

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
  EXPECT_FALSE(is_crash_reporter_call(3, as_window));
  EXPECT_FALSE(is_crash_reporter_call(1, plain));
}
