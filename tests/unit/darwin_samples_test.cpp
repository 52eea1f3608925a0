/*
 * Feeds hand-written kernel-style readings to the functions that turn them into processor, memory,
 * disk and network samples, and compares the results with values worked out by hand. The readings
 * are plain data and the disk medium comes from a callback, so the outcome does not depend on the
 * machine running the tests. Each test mixes ordinary input with the edges: zero ticks, unreadable
 * statistics, empty volumes, odd addresses.
 */
#include <gtest/gtest.h>

#include <map>

#include "system/darwin_samples.hpp"

using namespace installer;
using namespace installer::darwin;
using Medium = platform::DiskKind::Medium;

TEST(DarwinSamples, ProcessorsShowTheirShareOfBusyTicksAndTheClockInMegahertz) {
  // The third number is idle time: 30 + 10 + 10 busy of 100 ticks gives 50 percent, and 1 of 4
  // gives 25.
  const std::vector<CpuTicks> ticks = {{30, 10, 50, 10}, {0, 0, 0, 0}, {1, 0, 3, 0}};
  const auto samples = processor_samples(ticks, {"GenuineIntel", "Intel(R) Core(TM) i7-9750H", 2'599'999'999});
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].name, "cpu0");
  EXPECT_EQ(samples[2].name, "cpu2");
  EXPECT_FLOAT_EQ(samples[0].usage_percent, 50.0f);  // user, system and nice count; idle does not
  EXPECT_FLOAT_EQ(samples[1].usage_percent, 0.0f);   // no ticks yet: no division by zero
  EXPECT_FLOAT_EQ(samples[2].usage_percent, 25.0f);
  for (const auto& sample : samples) {
    // The clock is rounded, not cut: 2,599,999,999 Hz would otherwise show as 2599.
    EXPECT_EQ(sample.frequency_mhz, 2600u);
    EXPECT_EQ(sample.vendor_id, "GenuineIntel");
    EXPECT_EQ(sample.brand, "Intel(R) Core(TM) i7-9750H");
  }
  // Apple silicon has no clock value.
  EXPECT_EQ(processor_samples({{1, 1, 1, 1}}, {"", "Apple M1", std::nullopt})[0].frequency_mhz, 0u);
  EXPECT_TRUE(processor_samples({}, {}).empty());
}

// Used pages are wired plus anonymous less purgeable plus compressed, times the page size: 100 +
// 300 - 50 + 20 = 370 pages. The subtraction stops at zero, so 5 anonymous and 8 purgeable pages
// add nothing to the 10 wired ones instead of wrapping round. The result is capped at physical
// memory: 2^20 pages of 4096 bytes are 4 GiB, reported as the 1 GiB installed. With a page size of
// 0 the total is still reported and used is 0.
TEST(DarwinSamples, UsedMemoryIsWiredAnonymousAndCompressedPages) {
  struct Case {
    const char* what;
    std::uint64_t physical;
    VmPages pages;
    std::uint64_t page_size;
    SwapUsage swap;
    platform::MemorySample expected;
  };
  const std::uint64_t gib = 1ull << 30;
  const Case cases[] = {
      {"Intel pages", 16 * gib, {100, 300, 50, 20}, 4096, {2 * gib, gib}, {16 * gib, 370 * 4096, 2 * gib, gib}},
      {"Apple silicon pages", 16 * gib, {100, 300, 50, 20}, 16384, {}, {16 * gib, 370 * 16384, 0, 0}},
      {"more purgeable than anonymous", 16 * gib, {10, 5, 8, 0}, 4096, {}, {16 * gib, 10 * 4096, 0, 0}},
      {"never more than there is", gib, {1ull << 20, 0, 0, 0}, 4096, {}, {gib, gib, 0, 0}},
      {"statistics unreadable", 8 * gib, {}, 0, {}, {8 * gib, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto memory = memory_sample(c.physical, c.pages, c.page_size, c.swap);
    EXPECT_EQ(memory.total, c.expected.total) << c.what;
    EXPECT_EQ(memory.used, c.expected.used) << c.what;
    EXPECT_EQ(memory.total_swap, c.expected.total_swap) << c.what;
    EXPECT_EQ(memory.used_swap, c.expected.used_swap) << c.what;
  }
}

TEST(DarwinSamples, DisksAreTheVolumesTheUserSeesWithTheirMedium) {
  // A quarter of the blocks is free in every volume, so 1000 blocks give 250 available, each of
  // 4096 bytes.
  auto volume = [](std::string device, std::string type, std::string mount, std::uint64_t blocks, bool removable,
                   bool browsable) {
    return MountedVolume{std::move(device), std::move(type), std::move(mount), 4096, blocks, blocks / 4, removable,
                         browsable};
  };
  // A Catalina-style table: the sealed system volume, its hidden companions, an automount, a share,
  // the installer's own disk image and a card.
  const std::vector<MountedVolume> table = {
      volume("/dev/disk1s5", "apfs", "/", 1000, false, true),
      volume("devfs", "devfs", "/dev", 380, false, true),
      volume("/dev/disk1s1", "apfs", "/System/Volumes/Data", 1000, false, false),
      volume("/dev/disk1s4", "apfs", "/private/var/vm", 1000, false, false),
      volume("map auto_home", "autofs", "/System/Volumes/Data/home", 0, false, false),
      volume("//me@nas.local/share", "smbfs", "/Volumes/share", 800, false, true),
      volume("/dev/disk3s1", "hfs", "/Volumes/Lumora Melodrift Installer", 40, false, true),
      volume("/dev/disk4s1", "msdos", "/Volumes/CARD", 4000, true, true),
      volume("/dev/disk5s1", "apfs", "/Volumes/Empty", 0, false, true),
  };
  std::vector<std::string> asked;
  const std::map<std::string, std::string> media = {{"disk1s5", "Solid State"}, {"disk4s1", "Rotational"},
                                                    {"disk3s1", "Something New"}};
  // Stands in for the system's medium lookup and records each name asked for, so the test can
  // check the calls as well as their results.
  const auto samples = disk_samples(table, [&](const std::string& bsd_name) -> std::optional<std::string> {
    asked.push_back(bsd_name);
    const auto found = media.find(bsd_name);
    return found == media.end() ? std::nullopt : std::optional<std::string>(found->second);
  });

  std::vector<std::string> mounts;
  for (const auto& disk : samples) mounts.push_back(disk.mount_point);
  // Volumes that are not browsable or have no blocks are left out, and so is devfs although it is
  // browsable and has blocks. The rest keep the table's order.
  EXPECT_EQ(mounts, (std::vector<std::string>{"/", "/Volumes/share", "/Volumes/Lumora Melodrift Installer",
                                              "/Volumes/CARD"}));
  // The volumes left out are not looked up either: disk5s1 has a proper device name but no blocks,
  // and is missing here.
  EXPECT_EQ(asked, (std::vector<std::string>{"disk1s5", "disk3s1", "disk4s1"}));  // never for the share
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[0].kind.medium, Medium::Ssd);
  EXPECT_EQ(samples[0].name, "/dev/disk1s5");
  EXPECT_EQ(samples[0].file_system, "apfs");
  EXPECT_EQ(samples[0].total_space, 1000u * 4096);
  EXPECT_EQ(samples[0].available_space, 250u * 4096);
  EXPECT_FALSE(samples[0].is_removable);
  // A share has no BSD disk name to look up, so its medium stays unknown with code -1.
  EXPECT_EQ(samples[1].kind.medium, Medium::Unknown);
  EXPECT_EQ(samples[1].kind.unknown_code, -1);
  // The lookup did answer for this one, but with a text that names no known medium; that counts as
  // unknown rather than as a guess.
  EXPECT_EQ(samples[2].kind.medium, Medium::Unknown);
  EXPECT_EQ(samples[3].kind.medium, Medium::Hdd);
  EXPECT_TRUE(samples[3].is_removable);
}

// The name is what follows a leading "/dev/", provided it is not empty and holds no further slash.
// So "/dev/fd/3" gives none, and neither does a path with "/dev/" further in.
TEST(DarwinSamples, OnlyDeviceNodesHaveBsdDiskNames) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"/dev/disk1s1", "disk1s1"},
      {"/dev/disk1s5s1", "disk1s5s1"},
      {"/dev/", std::nullopt},
      {"/dev/fd/3", std::nullopt},
      {"devfs", std::nullopt},
      {"map auto_home", std::nullopt},
      {"//me@nas.local/share", std::nullopt},
      {"/Volumes/x/dev/disk1", std::nullopt},
  };
  for (const auto& [device, name] : cases) EXPECT_EQ(bsd_disk_name(device), name) << device;
}

TEST(DarwinSamples, InterfacesKeepTheirSixtyFourBitCountersAndEthernetAddresses) {
  // Kept in 32 bits this counter would come out as 7.
  const std::uint64_t beyond_32_bits = (1ull << 32) + 7;
  // The counters of en0 all differ, so two fields swapped on the way would show up below.
  const std::vector<InterfaceCounters> interfaces = {
      {"en0", {0x3c, 0x22, 0xfb, 0x01, 0x02, 0xff}, beyond_32_bits, 2, 3, 4, 5, 6},
      {"lo0", {}, 10, 10, 1, 1, 0, 0},
      {"fw0", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0, 0, 0, 0, 0},
  };
  const auto samples = network_samples(interfaces);
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].interface_name, "en0");
  EXPECT_EQ(samples[0].mac_address, (std::array<std::uint8_t, 6>{0x3c, 0x22, 0xfb, 0x01, 0x02, 0xff}));
  EXPECT_EQ(samples[0].received.total, beyond_32_bits);
  EXPECT_EQ(samples[0].received.previous, beyond_32_bits);  // sampled once
  EXPECT_EQ(samples[0].transmitted.total, 2u);
  EXPECT_EQ(samples[0].packets_received.total, 3u);
  EXPECT_EQ(samples[0].packets_transmitted.total, 4u);
  EXPECT_EQ(samples[0].errors_on_received.total, 5u);
  EXPECT_EQ(samples[0].errors_on_transmitted.total, 6u);
  // An interface without an address gets six zero bytes, and so does the eight-byte one below,
  // which is not cut to its first six.
  EXPECT_EQ(samples[1].mac_address, (std::array<std::uint8_t, 6>{}));
  EXPECT_EQ(samples[2].mac_address, (std::array<std::uint8_t, 6>{}));  // not an Ethernet-style address
}
