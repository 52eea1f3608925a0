#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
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

  bool run(OpenRetry retry = {}) {
    return relaunch_from_volume({bundle, volume},
                                {temp, launcher, [this](const std::string& line) { lines.push_back(line); },
                                 std::move(retry)});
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

// macOS before 11 may refuse `open --env`: a failed launcher is followed by one start in process.
TEST(Relaunch, AFailedLauncherOnMacOS10IsFollowedByOneStartInProcess) {
  struct Case {
    std::optional<std::string> os_version;
    int launcher_status;
    bool opener_succeeds;
    bool relaunched;
    std::vector<std::string> last_lines;
  };
  const std::vector<Case> cases = {
      {"10.15.7", 1, true, true, {"status code Some(1)", "open temp app in process", "success exit current"}},
      {"10.15", 1, false, false, {"status code Some(1)", "open temp app in process", "open in process err refused"}},
      // `open` took --env: no second start.
      {"10.15.7", 0, true, true, {"open temp app from", "success exit current"}},
      // Systems whose `open` documents --env, and a system that does not tell its version.
      {"11.0", 1, true, false, {"open temp app from", "status code Some(1)"}},
      {"14.6.1", 1, true, false, {"open temp app from", "status code Some(1)"}},
      {std::nullopt, 1, true, false, {"open temp app from", "status code Some(1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os_version.value_or("no version") + ", open exits " + std::to_string(c.launcher_status));
    RelaunchFixture f;
    f.launcher_exits(c.launcher_status);
    std::vector<std::pair<fs::path, Environment>> opened;
    const bool relaunched = f.run({c.os_version, [&](const fs::path& bundle, const Environment& environment) -> Status {
                                     opened.emplace_back(bundle, environment);
                                     if (!c.opener_succeeds) return fail("refused");
                                     return success();
                                   }});
    EXPECT_EQ(relaunched, c.relaunched);
    ASSERT_GE(f.lines.size(), c.last_lines.size());
    for (std::size_t i = 0; i < c.last_lines.size(); ++i) {
      const auto& line = f.lines[f.lines.size() - c.last_lines.size() + i];
      EXPECT_EQ(line.substr(0, c.last_lines[i].size()), c.last_lines[i]);
    }
    const bool retried = c.launcher_status != 0 && c.os_version && c.os_version->starts_with("10.");
    if (retried) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].first, f.copy());
      EXPECT_EQ(opened[0].second, (Environment{{"DETACH_VOLUME", f.volume.string()}}));
    } else {
      EXPECT_TRUE(opened.empty());
    }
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
