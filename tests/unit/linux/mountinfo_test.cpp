/*
 * Feeds a literal mount table to the parser and checks the decoded fields, then which file system
 * types count as pseudo.
 */
#include <gtest/gtest.h>

#include "linux/system/mountinfo.hpp"

using namespace installer;

TEST(Mountinfo, LinesAreParsedWithTheirEscapes) {
  const std::string text =
      "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "40 28 8:17 / /media/My\\040Disk rw,nosuid shared:12 master:3 - vfat /dev/sdb1 rw\n"
      "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
      "broken line\n";
  const auto mounts = platform::parse_mountinfo(text);
  // Four lines give three mounts: the malformed last one is skipped without losing those before
  // it.
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[0].mount_point, "/");
  EXPECT_EQ(mounts[0].major, 254u);
  // The octal escape \040 is 32, a space.
  EXPECT_EQ(mounts[1].mount_point, "/media/My Disk");
  EXPECT_EQ(mounts[1].file_system, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[1].minor, 17u);
  EXPECT_TRUE(platform::is_pseudo_file_system(mounts[2].file_system));
  EXPECT_FALSE(platform::is_pseudo_file_system("ext4"));
}
