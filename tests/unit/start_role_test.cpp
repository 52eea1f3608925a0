/*
 * Checks how the installer picks one of three start roles from its executable's path and an
 * optional volume text. The path helpers are tested first, then the whole decision through
 * decide(), which also collects the lines that decide_role reports. The later tests cover text
 * functions: the relaunch folder's name, the version warning, debug forms and the UTF-8 check.
 * Inputs are literals and no test changes shared state, so no volume need be mounted and the order
 * is free.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/debug_format.hpp"
#include "core/error_debug.hpp"
#include "core/utf8.hpp"
#include "relaunch/relaunch_folder.hpp"
#include "relaunch/start_role.hpp"
#include "version_gate/version_rule.hpp"

using namespace installer;
namespace fs = std::filesystem;

namespace {

// Three components long, so the third parent of a path ending in this is the .app folder before
// it.
const std::string kExe = "/Contents/MacOS/lumora-melodrift-installer";

struct Decided {
  StartRole role;
  std::vector<std::string> lines;
};

// Leaving out `detach` stands for the variable not being set. Reported lines land in the returned
// object, so role and lines of one call can be checked together.
Decided decide(std::optional<fs::path> exe, std::optional<std::string> detach = std::nullopt) {
  Decided d;
  d.role = decide_role(exe, detach, [&](const std::string& line) { d.lines.push_back(line); });
  return d;
}

}  // namespace

TEST(StartRole, BundleIsTheThirdParentAndMissingParentsGiveNothing) {
  EXPECT_EQ(bundle_path_of("/Volumes/V/X.app" + kExe), fs::path("/Volumes/V/X.app"));
  // Three steps up from /a/b/c pass /a/b and /a and end at the root, which still counts; from /a/b
  // the third step has no parent left.
  EXPECT_EQ(bundle_path_of("/a/b/c"), fs::path("/"));
  EXPECT_EQ(bundle_path_of("/a/b"), std::nullopt);
  EXPECT_EQ(bundle_path_of("/"), std::nullopt);
}

TEST(StartRole, VolumePathIsTheFirstThreeComponents) {
  // The root counts as a component: "/", "Volumes" and the volume's name make three.
  EXPECT_EQ(volume_path_of("/Volumes/Lumora Melodrift Installer/X.app" + kExe),
            fs::path("/Volumes/Lumora Melodrift Installer"));
  EXPECT_EQ(volume_path_of("/Volumes/Lumora Melodrift Installer 1/X.app" + kExe),
            fs::path("/Volumes/Lumora Melodrift Installer 1"));
}

TEST(StartRole, RoleTable) {
  const std::string on_volume = "/Volumes/Lumora Melodrift Installer/X.app" + kExe;
  struct Case {
    const char* what;
    std::optional<fs::path> exe;
    std::optional<std::string> detach;
    int role;  // index into StartRole: 0 plain, 1 volume copy, 2 relaunched copy
  };
  const Case cases[] = {
      {"on the volume", on_volume, std::nullopt, 1},
      {"on the volume, variable set too", on_volume, "/Volumes/Other", 1},
      {"second mount of the image", "/Volumes/Lumora Melodrift Installer 1/X.app" + kExe, std::nullopt, 1},
      {"volume name only begins alike", "/Volumes/Lumora Melodrift Installe/X.app" + kExe, std::nullopt, 0},
      {"another volume", "/Volumes/Other/X.app" + kExe, std::nullopt, 0},
      {"in Applications", "/Applications/X.app" + kExe, std::nullopt, 0},
      {"relaunched copy", "/tmp/lumora-melodrift/X.app" + kExe, "/Volumes/Lumora Melodrift Installer", 2},
      {"variable not UTF-8", "/tmp/lumora-melodrift/X.app" + kExe, std::string("/Volumes/\xff"), 0},
      {"bundle path not UTF-8 ignores the variable", "/tmp/\xff/X.app" + kExe, "/Volumes/V", 0},
      {"executable unknown", std::nullopt, "/Volumes/V", 0},
      {"too few parents", fs::path("/x/y"), "/Volumes/V", 0},
  };
  for (const auto& c : cases) {
    auto d = decide(c.exe, c.detach);
    // The role is a variant compared by index, so reordering the alternatives of StartRole would
    // shift the numbers in the table.
    EXPECT_EQ(static_cast<int>(d.role.index()), c.role) << c.what;
  }

  auto copy = decide(on_volume);
  ASSERT_TRUE(std::holds_alternative<VolumeCopy>(copy.role));
  EXPECT_EQ(std::get<VolumeCopy>(copy.role).bundle, fs::path("/Volumes/Lumora Melodrift Installer/X.app"));
  EXPECT_EQ(std::get<VolumeCopy>(copy.role).volume, fs::path("/Volumes/Lumora Melodrift Installer"));
  EXPECT_EQ(copy.lines, std::vector<std::string>{"\"" + on_volume +
                                                 "\", \"/Volumes/Lumora Melodrift Installer/X.app\", "
                                                 "/Volumes/Lumora Melodrift Installer"});

  // This executable lies on no volume, so the expected volume can come only from the variable's
  // text.
  auto relaunched = decide("/tmp/x/X.app" + kExe, "/Volumes/Lumora Melodrift Installer 1");
  ASSERT_TRUE(std::holds_alternative<RelaunchedCopy>(relaunched.role));
  EXPECT_EQ(std::get<RelaunchedCopy>(relaunched.role).volume, "/Volumes/Lumora Melodrift Installer 1");

  // Without a bundle path, be the executable unknown or its path too short, nothing is reported.
  EXPECT_TRUE(decide(std::nullopt).lines.empty());
  EXPECT_TRUE(decide(fs::path("/x/y")).lines.empty());
}

TEST(StartRole, RelaunchFolderName) {
  EXPECT_EQ(relaunch_folder_name("Lumora Melodrift"), "lumora-melodrift");
  EXPECT_EQ(relaunch_folder_name("A  B\tC"), "a--b\tc");  // only U+0020 becomes "-"
  EXPECT_EQ(relaunch_folder("/run/user/1000"), fs::path("/run/user/1000/lumora-melodrift"));
}

TEST(VersionRule, OnlyTenDotSomethingWarns) {
  struct Case {
    std::optional<std::string_view> version;
    bool warns;
  };
  // The leading characters decide these cases: "10" and "100" warn like "10.9", "1.0" does not,
  // and an empty or unknown version gives no warning.
  for (auto c : {Case{"10.15.7", true}, Case{"10", true}, Case{"10.9", true}, Case{"11.7", false},
                 Case{"14.2", false}, Case{"1", false}, Case{"", false}, Case{"1.0", false}, Case{"100", true},
                 Case{std::nullopt, false}})
    EXPECT_EQ(version_needs_warning(c.version), c.warns) << c.version.value_or("<unknown>");
}

TEST(DebugForms, QuotedOptionalAndErrors) {
  EXPECT_EQ(quoted(std::string("/tmp/a \"b\"\\c\n")), "\"/tmp/a \\\"b\\\"\\\\c\\n\"");
  EXPECT_EQ(quoted("Lumora Melodrift Installer.app"), "\"Lumora Melodrift Installer.app\"");
  // U+0001 becomes an escape with its hex number, while the three bytes after it form one
  // printable character and pass unchanged.
  EXPECT_EQ(quoted("\x01\xe3\x83\xa1"), "\"\\u{1}\xe3\x83\xa1\"");
  EXPECT_EQ(debug_optional(1), "Some(1)");
  EXPECT_EQ(debug_optional(std::nullopt), "None");
  EXPECT_EQ(debug_os_error(2), "Os { code: 2, kind: NotFound, message: \"No such file or directory\" }");
  EXPECT_EQ(debug_os_error(13), "Os { code: 13, kind: PermissionDenied, message: \"Permission denied\" }");
  EXPECT_EQ(debug_custom_error("non-zero exit status for detach"),
            "Custom { kind: Other, error: \"non-zero exit status for detach\" }");
}

TEST(Utf8, AcceptsWellFormedTextOnly) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // The refused inputs are a byte UTF-8 never uses, two overlong forms of "/", the surrogate
  // U+D800, U+110000 just past the last code point, a sequence cut short and a stray continuation
  // byte.
  const Case cases[] = {
      {"", true},           {"plain", true},          {"メロドリフト", true},   {"\xf0\x9f\x8e\xb5", true},
      {"\xff", false},      {"\xc0\xaf", false},      {"\xe0\x80\xaf", false},  {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false}, {"\xe3\x83", false}, {"a\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}
