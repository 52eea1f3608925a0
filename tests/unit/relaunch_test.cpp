#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "relaunch/copy_tree.hpp"
#include "relaunch/detach.hpp"
#include "relaunch/relaunch.hpp"
#include "relaunch/relaunch_folder.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
using installer::testing::ScratchDir;
using installer::testing::read_file;
using installer::testing::write_file;
using installer::testing::write_script;
namespace fs = std::filesystem;

namespace {

// A bundle on a stand-in volume, a temporary directory and a launcher that records its arguments,
// one per line, and ends with the status the test gives it.
struct RelaunchFixture {
  ScratchDir dir;
  fs::path volume = dir / "Volumes/Lumora Melodrift Installer";
  fs::path bundle = volume / "X.app";
  fs::path temp = dir / "temp";
  fs::path launcher = dir / "bin/open";
  fs::path record = dir / "open.args";
  std::vector<std::string> lines;

  RelaunchFixture() {
    write_script(bundle / "Contents/MacOS/x", "exit 0\n");
    write_file(bundle / "Contents/Info.plist", "<plist/>");
    write_file(bundle / "Contents/Frameworks/F.framework/Versions/A/F", "binary");
    fs::create_directory_symlink("A", bundle / "Contents/Frameworks/F.framework/Versions/Current");
    fs::create_symlink("Versions/Current/F", bundle / "Contents/Frameworks/F.framework/F");
    fs::create_directories(temp);
    launcher_exits(0);
  }

  void launcher_exits(int status) {
    write_script(launcher, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.string() + "'\nexit " +
                               std::to_string(status) + "\n");
  }

  bool run() {
    return relaunch_from_volume({bundle, volume},
                                {temp, launcher, [this](const std::string& line) { lines.push_back(line); }});
  }

  fs::path folder() const { return temp / "lumora-melodrift"; }
  fs::path copy() const { return folder() / "X.app"; }
};

}  // namespace

TEST(Relaunch, CopiesTheBundleKeepingModesAndLinksThenLaunchesTheCopy) {
  RelaunchFixture f;
  ASSERT_TRUE(f.run());

  const fs::path copy = f.copy();
  EXPECT_EQ(f.lines, (std::vector<std::string>{"current volumes \"" + f.volume.string() + "\"",
                                               "copy to \"" + f.folder().string() + "\"",
                                               "open temp app from \"" + copy.string() + "\"",
                                               "success exit current"}));
  EXPECT_EQ(read_file(f.record),
            "-n\n" + copy.string() + "\n--env\nDETACH_VOLUME=" + f.volume.string() + "\n");
  EXPECT_EQ(fs::status(copy / "Contents/MacOS/x").permissions(), fs::status(f.bundle / "Contents/MacOS/x").permissions());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(copy / "Contents/Frameworks/F.framework/F")));
  EXPECT_EQ(fs::read_symlink(copy / "Contents/Frameworks/F.framework/Versions/Current"), fs::path("A"));
  EXPECT_EQ(read_file(copy / "Contents/Frameworks/F.framework/F"), "binary");
  EXPECT_EQ(fs::status(f.folder()).permissions() & (fs::perms::group_write | fs::perms::others_write), fs::perms::none);
}

TEST(Relaunch, AnEarlierCopyIsReplaced) {
  RelaunchFixture f;
  write_file(f.copy() / "stale", "old");
  ASSERT_TRUE(f.run());
  EXPECT_FALSE(fs::exists(f.copy() / "stale"));
  EXPECT_TRUE(fs::exists(f.copy() / "Contents/Info.plist"));
}

TEST(Relaunch, LauncherFailuresFallBackWithTheirLines) {
  {
    RelaunchFixture f;
    f.launcher_exits(3);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.lines.back(), "status code Some(3)");
  }
  {
    RelaunchFixture f;
    write_script(f.launcher, "kill -9 $$\n");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.lines.back(), "status code None");
  }
  {
    RelaunchFixture f;
    fs::remove(f.launcher);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.lines.back(), "open tmp Os { code: 2, kind: NotFound, message: \"No such file or directory\" }");
  }
}

TEST(Relaunch, CopyFailureIsReportedAndNothingIsLaunched) {
  RelaunchFixture f;
  fs::remove_all(f.bundle);  // the image went away under the running copy
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.lines.back(),
            "copy err Error { kind: NotFound, message: \"No such file or directory (os error 2)\" }");
  EXPECT_FALSE(fs::exists(f.record));
}

TEST(Relaunch, RefusesARelaunchFolderItCannotTrust) {
  {
    RelaunchFixture f;
    fs::create_directories(f.dir / "elsewhere");
    fs::create_directory_symlink(f.dir / "elsewhere", f.folder());
    EXPECT_FALSE(f.run());
    EXPECT_TRUE(fs::is_empty(f.dir / "elsewhere"));
    EXPECT_FALSE(fs::exists(f.record));
    EXPECT_EQ(f.lines.back(), "copy to \"" + f.folder().string() + "\"");
  }
  {
    RelaunchFixture f;
    fs::create_directories(f.folder());
    fs::permissions(f.folder(), fs::perms::all);
    EXPECT_FALSE(f.run());
    EXPECT_FALSE(fs::exists(f.copy()));
  }
  if (::geteuid() == 0) {
    RelaunchFixture f;
    fs::create_directories(f.folder());
    ASSERT_EQ(::chown(f.folder().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(f.run());
    EXPECT_FALSE(fs::exists(f.copy()));
  }
}

TEST(Detach, RunsHdiutilDetachAndReportsFailures) {
  ScratchDir dir;
  const fs::path hdiutil = dir / "hdiutil", record = dir / "record";
  std::vector<std::string> lines;
  LineSink say = [&](const std::string& line) { lines.push_back(line); };

  write_script(hdiutil, "echo \"$@\" > '" + record.string() + "'\necho noise; echo noise >&2\n");
  detach_volume("/Volumes/Lumora Melodrift Installer", hdiutil, say);
  EXPECT_EQ(read_file(record), "detach /Volumes/Lumora Melodrift Installer\n");
  EXPECT_TRUE(lines.empty());

  write_script(hdiutil, "exit 1\n");
  detach_volume("/Volumes/V", hdiutil, say);
  fs::remove(hdiutil);
  detach_volume("/Volumes/V", hdiutil, say);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "detach fail Custom { kind: Other, error: \"non-zero exit status for detach\" }",
                       "detach fail Os { code: 2, kind: NotFound, message: \"No such file or directory\" }"}));
}
