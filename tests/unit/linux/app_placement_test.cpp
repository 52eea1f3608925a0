// The placement with the real 7-Zip (Debian's 7zz) on real zip archives of a framework-style bundle; the
// read-only system folder comes from a Linux mount namespace.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "files/app_placement.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
using installer::testing::read_file;
using installer::testing::ScratchDir;
using installer::testing::write_file;
using installer::testing::write_script;
namespace fs = std::filesystem;

namespace {

const fs::path kSevenZip = "/usr/bin/7zz";
const std::string kBundle = "Lumora Melodrift.app";

int run_shell(const std::string& command) { return std::system(command.c_str()); }

// <dir>/app.zip holding a bundle whose framework uses the usual relative links, made with `zip -y`
// so the links are stored as links.
struct Fixture {
  ScratchDir dir;
  fs::path system = dir / "system";
  fs::path home = dir / "home";
  fs::path zip = dir / "app.zip";

  Fixture() {
    const fs::path framework = dir / "source" / kBundle / "Contents/Frameworks/Core.framework";
    write_file(framework / "Versions/A/Core", "core library");
    write_file(framework / "Versions/A/Resources/info.txt", "info");
    fs::create_directory_symlink("A", framework / "Versions/Current");
    fs::create_symlink("Versions/Current/Core", framework / "Core");
    fs::create_directory_symlink("Versions/Current/Resources", framework / "Resources");
    write_script(dir / "source" / kBundle / "Contents/MacOS/melodrift", "exit 0\n");
    fs::create_directories(system);
    fs::create_directories(home);
    EXPECT_EQ(run_shell("cd '" + (dir / "source").string() + "' && zip -qry '" + zip.string() + "' '" + kBundle + "'"), 0);
  }

  PlacementPlaces places(fs::path extractor = kSevenZip) const { return {system, home, std::move(extractor)}; }
  fs::path user_bundle() const { return home / "Applications" / kBundle; }
  fs::path system_bundle() const { return system / kBundle; }
};

void expect_bundle_with_links(const fs::path& bundle) {
  const fs::path framework = bundle / "Contents/Frameworks/Core.framework";
  ASSERT_TRUE(fs::is_symlink(framework / "Core"));
  EXPECT_EQ(fs::read_symlink(framework / "Core"), "Versions/Current/Core");
  ASSERT_TRUE(fs::is_symlink(framework / "Versions/Current"));
  EXPECT_EQ(fs::read_symlink(framework / "Versions/Current"), "A");
  EXPECT_TRUE(fs::is_symlink(framework / "Resources"));
  EXPECT_EQ(read_file(framework / "Core"), "core library");
  EXPECT_EQ(read_file(framework / "Resources/info.txt"), "info");
  const auto mode = fs::status(bundle / "Contents/MacOS/melodrift").permissions();
  EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
}

}  // namespace

TEST(Placement, UnpacksIntoTheSystemFolderAfterRemovingEarlierCopiesInBoth) {
  Fixture f;
  write_file(f.system_bundle() / "old-system.txt", "old");
  write_file(f.user_bundle() / "old-user.txt", "old");
  ::testing::internal::CaptureStdout();
  auto placed = place_application(f.zip.string(), f.places());
  const std::string log = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(placed.ok()) << placed.error().text;
  EXPECT_EQ(*placed, f.system_bundle().string());
  EXPECT_FALSE(fs::exists(f.system_bundle() / "old-system.txt"));
  EXPECT_FALSE(fs::exists(f.user_bundle()));
  expect_bundle_with_links(f.system_bundle());
  EXPECT_EQ(log, "args [\"-snld20\", \"x\", \"-y\", \"" + f.zip.string() + "\", \"-o" + f.system.string() + "\"]\n");
}

// As root, permission bits stop nothing: the system folder is made read-only by a read-only bind
// mount in a private mount namespace of a child process.
TEST(Placement, FallsBackToTheUserFolderWhenTheSystemFolderIsReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
  Fixture f;
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    std::string answer = "setup failed";
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(f.system.c_str(), f.system.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
        ::mount(nullptr, f.system.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
      auto placed = place_application(f.zip.string(), f.places());
      answer = placed.ok() ? "ok " + *placed : "error " + placed.error().text;
    }
    (void)!::write(report[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  ASSERT_EQ(answer, "ok " + f.user_bundle().string());
  EXPECT_FALSE(fs::exists(f.system_bundle()));
  expect_bundle_with_links(f.user_bundle());
}

TEST(Placement, CorruptArchiveFailsBothAttemptsAndReportsBoth) {
  Fixture f;
  const std::string whole = read_file(f.zip);
  write_file(f.zip, whole.substr(0, whole.size() / 2));
  auto placed = place_application(f.zip.string(), f.places());
  ASSERT_FALSE(placed.ok());
  const std::string& text = placed.error().text;
  EXPECT_EQ(text.rfind("Applications: code: 2, stdout: ", 0), 0u) << text;
  const auto second = text.find(",\n code: 2, stdout: ");
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_NE(text.find("stderr: "), std::string::npos);
  EXPECT_NE(text.find("ERROR"), std::string::npos) << "7-Zip's own complaint is carried";
}

TEST(Placement, ExtractorEndedBySignalReportsMinusOne) {
  Fixture f;
  write_script(f.dir / "tools/7z", "kill -KILL $$\n");
  auto placed = place_application(f.zip.string(), f.places(f.dir / "tools/7z"));
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "Applications: code: -1, stdout: , stderr: ,\n code: -1, stdout: , stderr: ");
}

TEST(Placement, ReportsOutputLineByLineAndNamesOutputThatIsNotUtf8) {
  Fixture f;
  write_script(f.dir / "tools/7z",
               "printf 'line one\\r\\nline two'\n"
               "case \"$*\" in *-o*Applications*) printf '\\377\\376' >&2 ;; *) printf 'oops' >&2 ;; esac\n"
               "exit 3\n");
  auto placed = place_application(f.zip.string(), f.places(f.dir / "tools/7z"));
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text,
            "Applications: code: 3, stdout: line one\nline two\n, stderr: oops\n,\n"
            " code: 3, stdout: line one\nline two\n, stderr: unzip error stderr to utf8");
}

TEST(Placement, MissingExtractorFailsAfterTheEarlierBundlesAreGone) {
  Fixture f;
  write_file(f.system_bundle() / "old.txt", "old");
  auto placed = place_application(f.zip.string(), f.places(f.dir / "nowhere/7z"));
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(f.system_bundle()));
}

// A path cut at its NUL would unpack something else: refused with the one NUL text before any
// earlier copy is removed or anything is printed.
TEST(Placement, ZipPathWithANulIsRefusedFirst) {
  Fixture f;
  write_file(f.system_bundle() / "old.txt", "old");
  ::testing::internal::CaptureStdout();
  auto placed = place_application(f.zip.string() + std::string("\0x", 2), f.places());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "nul byte found in provided data");
  EXPECT_TRUE(fs::exists(f.system_bundle() / "old.txt"));
}

TEST(Placement, WithoutAHomeFolderNothingIsTouched) {
  Fixture f;
  write_file(f.system_bundle() / "old.txt", "old");
  PlacementPlaces places{f.system, std::nullopt, kSevenZip};
  auto placed = place_application(f.zip.string(), places);
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "unknown path");
  EXPECT_TRUE(fs::exists(f.system_bundle() / "old.txt"));
}

TEST(Placement, ExtractorIsFoundBesideTheExecutable) {
  EXPECT_EQ(extractor_beside(fs::path("/bundle/Contents/MacOS/installer")).value(), "/bundle/Contents/MacOS/7z");
  auto rootless = extractor_beside(fs::path("/"));
  ASSERT_FALSE(rootless.ok());
  EXPECT_EQ(rootless.error().text, "dir parent is none");
  auto unknown = extractor_beside(std::nullopt);
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().text, "No such file or directory (os error 2)");
}
