// The root folder named through Linux's process files, which the Mac does not have; every other name
// of it is in tests/unit/env_fs_launch_commands_test.cpp. Only the check is called, never the removal.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/fs_commands.hpp"

TEST(FsCommands, RemovalOfTheRootFolderThroughTheProcessFilesIsRefused) {
  const std::string path = "/proc/self/root";
  EXPECT_EQ(installer::removal_refusal(path, std::nullopt), "refusing to remove " + path + ": it is the root folder");
}
