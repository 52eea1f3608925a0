/*
 * Checks the system record sent as JSON and the parsers that supply single facts about the
 * machine. Most tests feed fixed input, a hand-made snapshot or command output as text, through
 * the conversion and compare the result exactly. The app's machine code is read from a config file
 * in a scratch folder, and the last test takes a live snapshot of the host, where only general
 * facts can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "system/app_machine_code.hpp"
#include "system/machine_uid.hpp"
#include "system/model_identifier.hpp"
#include "system/system_info_record.hpp"
#include "support/comma_locale.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
using installer::testing::ScratchDir;
using installer::testing::write_file;

namespace {

// Names come in the object's own iteration order. The expected lists are not alphabetical, so the
// order test holds only while Json keeps members as they were inserted.
std::vector<std::string> member_names(const Json& object) {
  std::vector<std::string> names;
  for (const auto& item : object.items()) names.push_back(item.key());
  return names;
}

// Holds one awkward case per rule: a missing text, an unknown disk kind, bytes that are not UTF-8
// and a counter that went back. The tests address disks and networks by position, so new entries
// belong at the end.
SystemSnapshot sample_snapshot() {
  SystemSnapshot s;
  s.host_name = "studio";
  s.kernel_version = std::nullopt;
  s.os_version = "12";
  s.model_identifier = "MacBookPro18,3";
  s.memory = {16, 8, 4, 1};
  s.processors = {{"cpu0", 2400, 12.5f, "GenuineIntel", "Intel(R) Core(TM)"}};
  platform::DiskSample odd;
  odd.kind = {platform::DiskKind::Medium::Unknown, -1};
  odd.name = "/dev/sd\xff";
  odd.file_system = "ext4";
  odd.mount_point = "/media/caf\xe9";  // Latin-1, not UTF-8
  odd.total_space = 100;
  odd.available_space = 40;
  platform::DiskSample ssd;
  ssd.kind = {platform::DiskKind::Medium::Ssd, 0};
  ssd.mount_point = "/";
  ssd.is_removable = true;
  s.disks = {odd, ssd};
  platform::NetworkSample eth;
  eth.interface_name = "eth0";
  // The current total comes first and the previous one second: 1000 and 400 give a difference of
  // 600.
  eth.received = {1000, 400};
  eth.transmitted = {5, 9};  // a counter that went back: no negative difference
  eth.packets_received = {7, 7};
  eth.mac_address = {0x02, 0xfc, 0x00, 0x0a, 0xb0, 0xff};
  s.networks = {eth};
  return s;
}

}  // namespace

TEST(SystemInfo, RecordListsMembersInTheirDocumentedOrderWithTheirTypes) {
  const Json record = system_info_json(sample_snapshot());
  EXPECT_EQ(member_names(record),
            (std::vector<std::string>{"hostname", "kernel_version", "os_version", "name", "total_memory", "used_memory",
                                      "total_swap", "used_swap", "cpus", "cpu_count", "disks", "networks"}));
  // A value that is not known stays in the record as null, so the list of members does not change.
  EXPECT_TRUE(record["kernel_version"].is_null());
  EXPECT_EQ(record["cpu_count"], 1);
  EXPECT_EQ(member_names(record["cpus"][0]),
            (std::vector<std::string>{"name", "frequency", "cpu_usage", "vendor_id", "brand"}));
  EXPECT_EQ(member_names(record["disks"][0]), (std::vector<std::string>{"kind", "name", "file_system", "mount_point",
                                                                        "total_space", "available_space", "is_removable"}));
  EXPECT_EQ(member_names(record["networks"][0]),
            (std::vector<std::string>{
                "interface_name", "received", "total_received", "transmitted", "total_transmitted", "packets_received",
                "total_packets_received", "packets_transmitted", "total_packets_transmitted", "errors_on_received",
                "total_errors_on_received", "errors_on_transmitted", "total_errors_on_transmitted", "mac_address",
                "mac_address_str"}));
}

TEST(SystemInfo, DiskKindsNetworkDifferencesAndOddTextsAreShownAsDocumented) {
  const Json record = system_info_json(sample_snapshot());
  // An unknown medium is written as an object carrying its number, a known one as a plain string.
  EXPECT_EQ(record["disks"][0]["kind"].dump(), R"({"Unknown":-1})");
  EXPECT_EQ(record["disks"][1]["kind"], "SSD");
  EXPECT_EQ(record["disks"][1]["is_removable"], true);
  // A mount point that is not UTF-8 is shown with U+FFFD instead of failing the whole record.
  EXPECT_EQ(record["disks"][0]["mount_point"], "/media/caf\xef\xbf\xbd");
  EXPECT_EQ(record["disks"][0]["name"], "/dev/sd\xef\xbf\xbd");
  const Json& eth = record["networks"][0];
  EXPECT_EQ(eth["received"], 600);
  EXPECT_EQ(eth["total_received"], 1000);
  // 5 - 9 would be negative, or wrap to a huge number if unsigned, so the difference stops at 0.
  EXPECT_EQ(eth["transmitted"], 0);
  EXPECT_EQ(eth["packets_received"], 0);
  EXPECT_EQ(eth["mac_address"].dump(), "[2,252,0,10,176,255]");
  EXPECT_EQ(eth["mac_address_str"], "02:fc:00:0a:b0:ff");
  // Bad bytes would make trouble when the record is turned into text, so it is dumped once with
  // both odd strings inside.
  EXPECT_NO_THROW(record.dump());
}

TEST(SystemInfo, CpuUsageIsWrittenAsTheShortestFloatNotADouble) {
  struct Case {
    float value;
    const char* text;
  };
  // Widened to double, 0.1f would print as 0.10000000149011612, so the text must be the shortest
  // that gives the same float back. NaN and infinity have no JSON number and become null.
  const Case cases[] = {{12.5f, "12.5"}, {0.1f, "0.1"}, {33.333332f, "33.333332"}, {100.0f, "100.0"}, {0.0f, "0.0"},
                        {std::numeric_limits<float>::quiet_NaN(), "null"},
                        {std::numeric_limits<float>::infinity(), "null"}};
  for (const auto& c : cases) EXPECT_EQ(float_json(c.value).dump(), c.text) << c.value;
}

// The window's toolkit sets the C locale from the user's settings; in German the decimal separator is
// a comma, and a decimal read back under it lost its fraction (69.80051 became 69.0).
TEST(SystemInfo, CpuUsageIsTheSameInALocaleWithADecimalComma) {
  installer::testing::CommaLocale german;
  // CommaLocale has already recorded a failure when the locale is missing, so returning here does
  // not hide it.
  if (!german.active()) return;
  EXPECT_EQ(float_json(69.80051f).dump(), "69.80051");
  EXPECT_EQ(float_json(33.333332f).dump(), "33.333332");
}

TEST(SystemInfo, ModelIdentifierComesFromTheFirstMatchingLine) {
  struct Case {
    std::string report;
    const char* name;
  };
  // The first line with the label decides, even if it yields nothing: the one without a colon
  // gives "unknown" although a good line follows. The value ends at a second colon, so "a:b" gives
  // "a", and a trailing carriage return is dropped.
  const Case cases[] = {
      {"Hardware:\n\n    Hardware Overview:\n\n      Model Name: MacBook Pro\n      Model Identifier: MacBookPro18,3\n"
       "      Model Identifier: Second,1\n",
       "MacBookPro18,3"},
      {"      Model Identifier: iMac21,1\r\n", "iMac21,1"},
      {"Model Identifier:a:b", "a"},
      {"Model Identifier without colon\nModel Identifier: Later,1\n", "unknown"},
      {"Hardware:\n      Model Name: MacBook Pro\n", "unknown"},
      {"", "unknown"},
      {"      Model Identifier: Mac\xff\n", "unknown"},  // not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(model_identifier_from_report(c.report), c.name) << c.report;
}

TEST(SystemInfo, MachineUidIsTheLowerCasedRegistryValue) {
  const std::string listing =
      "+-o MacBookPro18,3  <class IOPlatformExpertDevice, id 0x100000110, registered, matched, active, busy 0 (0 ms), "
      "retain 40>\n  {\n    \"IOPlatformSerialNumber\" = \"C02XYZ\"\n"
      "    \"IOPlatformUUID\" = \"3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4\"\r\n"
      "    \"IOPlatformUUID\" = \"SECOND\"\n  }\n";
  // The first matching line wins over "SECOND", and its quotes and carriage return are gone.
  EXPECT_EQ(machine_uid_from_registry(listing).value(), "3d1219c7-c4c5-404a-aa1f-6d2a48adfda4");
  // With two equals signs the value is what follows the last one, without its quotes and inner
  // spaces.
  EXPECT_EQ(machine_uid_from_registry("\"IOPlatformUUID\" = a=\" B-C \"\n").value(), "b-c");
  auto missing = machine_uid_from_registry("+-o Root\n  {\n  }\n");
  // ASSERT ends the test here, so error() is not asked of a result that holds a value.
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().text, "No matching IOPlatformUUID in `ioreg -rd1 -c IOPlatformExpertDevice` command.");
}

TEST(SystemInfo, AppMachineCodeIsATextMemberOrNothing) {
  ScratchDir dir;
  const auto config = dir / "Lumora Melodrift" / "config.json";
  struct Case {
    std::optional<std::string> content;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {R"({"machineCode": "ab-12", "other": 1})", "ab-12"},
      {R"({"machineCode": 1234})", std::nullopt},
      {R"(["machineCode", "x"])", std::nullopt},
      {"not json", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Clears the file of the previous case, or the missing-file case would read old content. In
    // the first round there is nothing to remove, which is no error.
    std::filesystem::remove(config);
    if (c.content) write_file(config, *c.content);
    EXPECT_EQ(app_machine_code(dir.path()), c.code) << c.content.value_or("<missing>");
  }
  // With no folder to look in, the answer is also nothing.
  EXPECT_EQ(app_machine_code(std::nullopt), std::nullopt);
}

TEST(SystemInfo, LiveRecordHasTheRootVolumeAndEveryProcessor) {
  const Json record = system_info_json(take_system_snapshot());
  EXPECT_GT(record["total_memory"].get<std::uint64_t>(), 0u);
  EXPECT_EQ(record["cpu_count"].get<std::size_t>(), record["cpus"].size());
  EXPECT_GE(record["cpus"].size(), 1u);
  bool root = false;
  // Disks come in no promised order, so the whole list is searched for the root.
  for (const auto& disk : record["disks"]) root |= disk["mount_point"] == "/";
  EXPECT_TRUE(root) << record["disks"].dump();
  for (const auto& net : record["networks"]) EXPECT_EQ(net["received"], 0) << "one sample: no difference";
}
