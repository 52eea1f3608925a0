// The placement with the real 7-Zip (Debian's 7zz) on real zip archives of a framework-style bundle; the
// read-only system folder and the full disks come from Linux mount namespaces.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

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

// The placements here keep whatever they unpacked; the code-signature decision has its own tests.
Status accept_all(const fs::path&) { return success(); }

Result<std::string> place(const std::string& zip, const PlacementPlaces& places) {
  return place_application(zip, places, accept_all);
}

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

  // An earlier installation in both folders: a bundle with a link, an executable and plain files.
  void install_earlier_copies() const {
    for (const fs::path& bundle : {system_bundle(), user_bundle()}) {
      write_file(bundle / "Contents/Info.plist", "<plist>old " + bundle.parent_path().filename().string() + "</plist>");
      write_script(bundle / "Contents/MacOS/melodrift", "echo old\n");
      fs::create_symlink("MacOS/melodrift", bundle / "Contents/launcher");
    }
  }
};

// Every entry under `folder` by its relative path: kind, bytes or link target, and permissions.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  if (!fs::exists(folder)) return entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<unsigned>(status.permissions())) + " ";
    if (fs::is_symlink(status)) what += "link " + fs::read_symlink(entry.path()).string();
    else if (fs::is_regular_file(status)) what += "file " + read_file(entry.path());
    else what += "folder";
    entries[entry.path().lexically_relative(folder).string()] = what;
  }
  return entries;
}

// The names directly inside `folder`, hidden ones included.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` in a child process with a private mount namespace, after `setup` has mounted what the
// test needs there; returns what `body` answered, or "setup failed".
std::string in_private_mounts(const std::function<bool()>& setup, const std::function<std::string()>& body) {
  int report[2];
  if (::pipe(report) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(report[0]);
    std::string answer = "setup failed";
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && setup())
      answer = body();
    (void)!::write(report[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  return answer;
}

std::string answer_of(const Result<std::string>& placed) {
  return placed.ok() ? "ok " + *placed : "error " + placed.error().text;
}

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
  f.install_earlier_copies();
  ::testing::internal::CaptureStdout();
  auto placed = place(f.zip.string(), f.places());
  const std::string log = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(placed.ok()) << placed.error().text;
  EXPECT_EQ(*placed, f.system_bundle().string());
  // Only the new app: nothing of the old one inside it, no set-aside copy beside it, none in the user folder.
  EXPECT_FALSE(fs::exists(f.system_bundle() / "Contents/Info.plist"));
  EXPECT_FALSE(fs::exists(f.system_bundle() / "Contents/launcher"));
  EXPECT_EQ(names_in(f.system), std::vector<std::string>{kBundle});
  EXPECT_EQ(names_in(f.home / "Applications"), std::vector<std::string>{});
  expect_bundle_with_links(f.system_bundle());
  EXPECT_EQ(log, "args [\"-snld20\", \"x\", \"-y\", \"" + f.zip.string() + "\", \"-o" + f.system.string() + "\"]\n");
}

// As root, permission bits stop nothing: the system folder is made read-only by a read-only bind
// mount in a private mount namespace of a child process. The earlier system copy cannot be moved
// there and stays as it was; the earlier user copy makes way for the new one.
TEST(Placement, FallsBackToTheUserFolderWhenTheSystemFolderIsReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
  Fixture f;
  f.install_earlier_copies();
  const auto system_before = snapshot(f.system);
  const std::string answer = in_private_mounts(
      [&] {
        return ::mount(f.system.c_str(), f.system.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, f.system.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
      },
      [&] { return answer_of(place(f.zip.string(), f.places())); });
  ASSERT_EQ(answer, "ok " + f.user_bundle().string());
  EXPECT_EQ(snapshot(f.system), system_before);
  EXPECT_EQ(names_in(f.home / "Applications"), std::vector<std::string>{kBundle});
  EXPECT_FALSE(fs::exists(f.user_bundle() / "Contents/Info.plist"));
  expect_bundle_with_links(f.user_bundle());
}

TEST(Placement, CorruptArchiveFailsBothAttemptsAndReportsBoth) {
  Fixture f;
  const std::string whole = read_file(f.zip);
  write_file(f.zip, whole.substr(0, whole.size() / 2));
  auto placed = place(f.zip.string(), f.places());
  ASSERT_FALSE(placed.ok());
  const std::string& text = placed.error().text;
  EXPECT_EQ(text.rfind("Applications: code: 2, stdout: ", 0), 0u) << text;
  const auto second = text.find(",\n code: 2, stdout: ");
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_NE(text.find("stderr: "), std::string::npos);
  EXPECT_NE(text.find("ERROR"), std::string::npos) << "7-Zip's own complaint is carried";
}

// A failed placement leaves the earlier installation exactly as it was, in both folders, and nothing
// beside it: whether the archive is cut short, not there at all, or refused after unpacking.
TEST(Placement, FailureLeavesTheEarlierCopiesAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void(const Fixture&)> prepare;
    PlacedBundleCheck accept;
    std::string error_start;
  };
  const auto refuse = [](const fs::path&) -> Status { return fail("not our developer's code"); };
  const std::vector<Case> cases = {
      {"truncated archive",
       [](const Fixture& f) {
         const std::string whole = read_file(f.zip);
         write_file(f.zip, whole.substr(0, whole.size() / 2));
       },
       accept_all, "Applications: code: 2, stdout: "},
      {"missing archive", [](const Fixture& f) { fs::remove(f.zip); }, accept_all, "Applications: code: 2, stdout: "},
      {"unpacked, then refused", [](const Fixture&) {}, refuse, "not our developer's code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.install_earlier_copies();
    c.prepare(f);
    const auto system_before = snapshot(f.system);
    const auto user_before = snapshot(f.home / "Applications");
    ::testing::internal::CaptureStdout();
    auto placed = place_application(f.zip.string(), f.places(), c.accept);
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(placed.ok());
    EXPECT_EQ(placed.error().text.rfind(c.error_start, 0), 0u) << placed.error().text;
    EXPECT_EQ(snapshot(f.system), system_before);
    EXPECT_EQ(snapshot(f.home / "Applications"), user_before);
    EXPECT_EQ(log.find("applications"), std::string::npos) << log;
  }
}

// A new copy refused in the user folder after the system folder failed: both earlier copies return.
TEST(Placement, ARefusedFallbackCopyPutsBothEarlierCopiesBack) {
  Fixture f;
  f.install_earlier_copies();
  const auto system_before = snapshot(f.system);
  const auto user_before = snapshot(f.home / "Applications");
  write_script(f.dir / "tools/7z",
               "case \"$*\" in *-o" + f.system.string() + ") mkdir -p '" + f.system_bundle().string() +
                   "/Contents' && echo half > '" + f.system_bundle().string() + "/Contents/half'; exit 2 ;; esac\n"
                   "exec " + kSevenZip.string() + " \"$@\"\n");
  std::vector<fs::path> refused;
  auto placed = place_application(f.zip.string(), f.places(f.dir / "tools/7z"), [&](const fs::path& bundle) -> Status {
    refused.push_back(bundle);
    return fail("refused");
  });
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "refused");
  EXPECT_EQ(refused, std::vector<fs::path>{f.user_bundle()});
  EXPECT_EQ(snapshot(f.system), system_before);
  EXPECT_EQ(snapshot(f.home / "Applications"), user_before);
}

// Both folders on tmpfs file systems too small for the new app: 7-Zip runs out of space part-way in
// each, and the earlier copies stay whole.
TEST(Placement, AFullDiskInTheMiddleOfUnpackingKeepsTheEarlierCopies) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
  Fixture f;
  // 3 MiB that do not compress, after the bundle's small files, in a fresh archive.
  {
    std::string noise(3 << 20, '\0');
    unsigned state = 2463534242u;
    for (char& c : noise) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      c = static_cast<char>(state);
    }
    write_file(f.dir / "source" / kBundle / "Contents/Resources/zz-large.bin", noise);
    fs::remove(f.zip);
    ASSERT_EQ(run_shell("cd '" + (f.dir / "source").string() + "' && zip -qry '" + f.zip.string() + "' '" + kBundle + "'"), 0);
  }
  const fs::path user_folder = f.home / "Applications";
  fs::create_directories(user_folder);
  const std::string answer = in_private_mounts(
      [&] {
        for (const fs::path& folder : {f.system, user_folder})
          if (::mount("placement-full", folder.c_str(), "tmpfs", 0, "size=1m") != 0) return false;
        f.install_earlier_copies();
        return true;
      },
      [&] {
        const auto system_before = snapshot(f.system);
        const auto user_before = snapshot(user_folder);
        const std::string placed = answer_of(place(f.zip.string(), f.places()));
        if (snapshot(f.system) != system_before) return "system copy changed; " + placed;
        if (snapshot(user_folder) != user_before) return "user copy changed; " + placed;
        return placed;
      });
  EXPECT_EQ(answer.rfind("error Applications: code: ", 0), 0u) << answer;
  EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer;
}

TEST(Placement, ExtractorEndedBySignalReportsMinusOne) {
  Fixture f;
  write_script(f.dir / "tools/7z", "kill -KILL $$\n");
  auto placed = place(f.zip.string(), f.places(f.dir / "tools/7z"));
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "Applications: code: -1, stdout: , stderr: ,\n code: -1, stdout: , stderr: ");
}

TEST(Placement, ReportsOutputLineByLineAndNamesOutputThatIsNotUtf8) {
  Fixture f;
  write_script(f.dir / "tools/7z",
               "printf 'line one\\r\\nline two'\n"
               "case \"$*\" in *-o*Applications*) printf '\\377\\376' >&2 ;; *) printf 'oops' >&2 ;; esac\n"
               "exit 3\n");
  auto placed = place(f.zip.string(), f.places(f.dir / "tools/7z"));
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text,
            "Applications: code: 3, stdout: line one\nline two\n, stderr: oops\n,\n"
            " code: 3, stdout: line one\nline two\n, stderr: unzip error stderr to utf8");
}

TEST(Placement, MissingExtractorFailsWithTheEarlierBundlesInPlace) {
  Fixture f;
  f.install_earlier_copies();
  const auto system_before = snapshot(f.system);
  auto placed = place(f.zip.string(), f.places(f.dir / "nowhere/7z"));
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "No such file or directory (os error 2)");
  EXPECT_EQ(snapshot(f.system), system_before);
}

// A path cut at its NUL would unpack something else: refused with the one NUL text before any
// earlier copy is removed or anything is printed.
TEST(Placement, ZipPathWithANulIsRefusedFirst) {
  Fixture f;
  write_file(f.system_bundle() / "old.txt", "old");
  ::testing::internal::CaptureStdout();
  auto placed = place(f.zip.string() + std::string("\0x", 2), f.places());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().text, "nul byte found in provided data");
  EXPECT_TRUE(fs::exists(f.system_bundle() / "old.txt"));
}

TEST(Placement, WithoutAHomeFolderNothingIsTouched) {
  Fixture f;
  write_file(f.system_bundle() / "old.txt", "old");
  PlacementPlaces places{f.system, std::nullopt, kSevenZip};
  auto placed = place(f.zip.string(), places);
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
