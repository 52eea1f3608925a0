#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <optional>

#include "bridge/dispatcher.hpp"
#include "commands/env_commands.hpp"
#include "commands/fs_commands.hpp"
#include "commands/launch_commands.hpp"
#include "process/captured_program.hpp"
#include "process/run_program.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
using installer::testing::ScratchDir;
using installer::testing::read_file;
using installer::testing::write_file;
using installer::testing::write_script;
namespace fs = std::filesystem;

namespace {

struct Host {
  CommandTable table;
  TaskRuntime runtime{1};
  Dispatcher dispatcher{table, runtime};

  Host() {
    add_env_commands(table);
    add_fs_commands(table);
  }

  Result<Json> call(const std::string& name, const Json& args) {
    std::promise<Result<Json>> done;
    auto answer = done.get_future();
    dispatcher.dispatch(name, args, [](ChannelId, Json) {}, [&](Result<Json> r) { done.set_value(std::move(r)); });
    return answer.get();
  }
};

const std::string kNotFound = "No such file or directory (os error 2)";

}  // namespace

TEST(EnvCommands, GetEnvAndRuntimeArch) {
  Host host;
  ::setenv("INSTALLER_TEST_VALUE", "grün", 1);
  ::setenv("INSTALLER_TEST_BYTES", "\xff\xfe", 1);
  ::unsetenv("INSTALLER_TEST_UNSET");
  struct Case {
    const char* name;
    Json expected;
  };
  for (const auto& c : {Case{"INSTALLER_TEST_VALUE", "grün"}, Case{"INSTALLER_TEST_UNSET", nullptr},
                        Case{"INSTALLER_TEST_BYTES", nullptr}}) {
    auto r = host.call("get_env", {{"name", c.name}});
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_EQ(r.value(), c.expected) << c.name;
  }
  auto arch = host.call("get_runtime_arch", Json::object());
  ASSERT_TRUE(arch.ok());
  EXPECT_EQ(arch.value(), "x86_64");
}

// Names the environment cannot hold read as unset; looked up as C strings they would find another
// variable ("A=B" matches A's entry "A=B=c", "NAME\0X" is read as NAME).
TEST(EnvCommands, GetEnvNamesThatCannotBeVariablesAreUnset) {
  Host host;
  ::setenv("INSTALLER_TEST_SPLIT", "B=c", 1);
  for (const std::string& name : {std::string(""), std::string("INSTALLER_TEST_SPLIT=B"),
                                 std::string("INSTALLER_TEST_SPLIT\0X", 22)}) {
    auto r = host.call("get_env", {{"name", name}});
    ASSERT_TRUE(r.ok()) << name;
    EXPECT_EQ(r.value(), nullptr) << name;
  }
}

// A path with a NUL byte must never act on the shorter path in front of the NUL.
TEST(FsCommands, PathsWithANulByteNameNothing) {
  Host host;
  ScratchDir dir;
  write_file(dir / "work/file", "x");
  const std::string work = (dir / "work").string();
  const std::string with_nul = work + std::string("\0/more", 6);

  auto exists = host.call("fs_exists", {{"path", with_nul}});
  ASSERT_TRUE(exists.ok());
  EXPECT_EQ(exists.value(), false);

  auto removed = host.call("fs_remove", {{"dir", with_nul}});
  ASSERT_TRUE(removed.ok()) << removed.error().text;
  EXPECT_EQ(read_file(dir / "work/file"), "x");

  const std::string fresh = (dir / "fresh").string() + std::string("\0x", 2);
  for (bool recursive : {true, false}) {
    auto made = host.call("fs_mkdir", {{"path", fresh}, {"recursive", recursive}});
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().text, "nul byte found in provided data");
  }
  EXPECT_FALSE(fs::exists(dir / "fresh"));
}

TEST(FsCommands, ExistsFollowsLinks) {
  Host host;
  ScratchDir dir;
  write_file(dir / "file", "x");
  fs::create_symlink(dir / "file", dir / "link");
  fs::create_symlink(dir / "gone", dir / "dangling");
  struct Case {
    fs::path path;
    bool exists;
  };
  for (const auto& c : {Case{dir / "file", true}, Case{dir.path(), true}, Case{dir / "link", true},
                        Case{dir / "dangling", false}, Case{dir / "missing", false}, Case{"", false}}) {
    auto r = host.call("fs_exists", {{"path", c.path.string()}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), c.exists) << c.path;
  }
}

TEST(FsCommands, Mkdir) {
  Host host;
  ScratchDir dir;
  write_file(dir / "file", "content");
  struct Case {
    fs::path path;
    bool recursive;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {dir / "a/b/c", true, std::nullopt},
      {dir / "p/q", false, kNotFound},
      {dir / "single", false, std::nullopt},
      {dir / "a/b/c", false, std::nullopt},  // existing directory
      {dir / "file", false, std::nullopt},   // existing file: success, left alone
      {dir / "file/below", true, "Not a directory (os error 20)"},
  };
  for (const auto& c : cases) {
    auto r = host.call("fs_mkdir", {{"path", c.path.string()}, {"recursive", c.recursive}});
    if (c.error) {
      ASSERT_FALSE(r.ok()) << c.path;
      EXPECT_EQ(r.error().text, *c.error);
    } else {
      ASSERT_TRUE(r.ok()) << c.path << ": " << r.error().text;
      EXPECT_EQ(r.value(), nullptr);
    }
  }
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(fs::is_directory(dir / "single"));
  EXPECT_FALSE(fs::exists(dir / "p"));
  EXPECT_EQ(read_file(dir / "file"), "content");

  const mode_t old_mask = ::umask(0);
  ASSERT_TRUE(host.call("fs_mkdir", {{"path", (dir / "open").string()}, {"recursive", false}}).ok());
  ::umask(old_mask);
  EXPECT_EQ(fs::status(dir / "open").permissions(), fs::perms::all);
}

TEST(FsCommands, RemoveTakesTheTreeButNotWhatItsLinksPointTo) {
  Host host;
  ScratchDir dir;
  write_file(dir / "outside/keep", "precious");
  write_file(dir / "work/sub/file", "x");
  fs::create_directory_symlink(dir / "outside", dir / "work/sub/to-outside");
  fs::create_symlink(dir / "outside/keep", dir / "work/keep-link");

  auto r = host.call("fs_remove", {{"dir", (dir / "work").string()}});
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(r.value(), nullptr);
  EXPECT_FALSE(fs::exists(dir / "work"));
  EXPECT_EQ(read_file(dir / "outside/keep"), "precious");

  auto missing = host.call("fs_remove", {{"dir", (dir / "never-there").string()}});
  ASSERT_TRUE(missing.ok());
}

// The root folder only through the check itself: a unit test never hands "/" to the command, where a
// broken guard would empty the machine. tests/suites/40-files-system.sh runs the command on "/" in a
// scratch root; tests/unit/linux/fs_remove_root_test.cpp names it through Linux's process files.
TEST(FsCommands, RemovalOfTheRootFolderIsRefusedHoweverItIsNamed) {
  ScratchDir dir;
  fs::create_directory_symlink("/", dir / "to-root");
  fs::create_directory_symlink(dir / "to-root", dir / "to-link-to-root");
  fs::create_directories(dir / "work");
  const auto up_to_root = fs::relative("/", fs::current_path()).string();  // "../.." or "."
  const std::string refused[] = {"/", "//", "///", "/.", "/./", "/tmp/..", "/tmp/../", "/../..",
                                 (dir / "to-root").string(), (dir / "to-root/").string(),
                                 (dir / "to-link-to-root").string(), (dir / "work/../to-root/.").string(),
                                 up_to_root, up_to_root + "/"};
  for (const auto& path : refused)
    EXPECT_EQ(removal_refusal(path, std::nullopt), "refusing to remove " + path + ": it is the root folder") << path;
  for (const auto& path : {dir.path().string(), (dir / "work").string(), std::string("/tmp"), std::string("/tmp/")})
    EXPECT_EQ(removal_refusal(path, std::nullopt), std::nullopt) << path;
}

TEST(FsCommands, RemovalOfTheHomeFolderIsRefusedAndNothingIsRemoved) {
  ScratchDir dir;
  const auto home = dir / "users/ann";
  write_file(home / "keep", "precious");
  write_file(home / "work/file", "x");
  write_file(dir / "users/annex/file", "x");
  fs::create_directory_symlink(home, dir / "to-home");
  fs::create_directory_symlink(home, dir / "home-link");
  const char* old_home = std::getenv("HOME");
  const std::string saved = old_home ? old_home : "";
  struct Restore {
    const char* old;
    std::string saved;
    ~Restore() { old ? ::setenv("HOME", saved.c_str(), 1) : ::unsetenv("HOME"); }
  } restore{old_home, saved};
  Host host;

  // HOME as the folder itself, and as a link to it: every name of the folder is refused.
  for (const auto& home_variable : {home, dir / "home-link"}) {
    ::setenv("HOME", home_variable.c_str(), 1);
    const std::string names[] = {home.string(), home.string() + "/", home.string() + "//.", (home / "../ann").string(),
                                 (home / "work/..").string(), (dir / "to-home").string(), (dir / "to-home/").string(),
                                 (dir / "home-link/.").string()};
    for (const auto& name : names) {
      auto r = host.call("fs_remove", {{"dir", name}});
      ASSERT_FALSE(r.ok()) << name;
      EXPECT_EQ(r.error().text, "refusing to remove " + name + ": it is the user's home folder");
      EXPECT_EQ(read_file(home / "keep"), "precious") << name;
      EXPECT_TRUE(fs::exists(home / "work/file")) << name;
    }
  }

  // Everything else is removed as before: a folder inside the home folder, a neighbour whose name
  // starts the same, a link to the home folder inside a tree (removed as a link).
  fs::create_directory_symlink(home, home / "work/to-home");
  for (const auto& removed : {home / "work", dir / "users/annex"}) {
    auto r = host.call("fs_remove", {{"dir", removed.string()}});
    ASSERT_TRUE(r.ok()) << removed << ": " << r.error().text;
    EXPECT_FALSE(fs::exists(removed));
  }
  EXPECT_EQ(read_file(home / "keep"), "precious");
  EXPECT_TRUE(host.call("fs_remove", {{"dir", (home / "never-there").string()}}).ok());
}

TEST(FsCommands, RemoveStopsAtTheFirstFailureWithItsText) {
  ScratchDir dir;
  write_file(dir / "work/locked/file", "x");
  fs::permissions(dir / "work/locked", fs::perms::owner_read | fs::perms::owner_exec);

  // Permission bits do not stop root: as root, the removal runs as another user who owns the tree.
  const bool as_other_user = ::geteuid() == 0;
  if (as_other_user) {
    fs::permissions(dir.path(), fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(dir / "work"))
      ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((dir / "work").c_str(), 65534, 65534), 0);
  }
  auto remove_work = [&] {
    Host host;
    return host.call("fs_remove", {{"dir", (dir / "work").string()}});
  };

  std::string error;
  if (as_other_user) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
      auto r = remove_work();
      const std::string text = r.ok() ? "<removed>" : r.error().text;
      ::_exit(::write(channel[1], text.data(), text.size()) < 0 ? 11 : 0);
    }
    ::close(channel[1]);
    char buffer[256];
    ssize_t got;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) error.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  } else {
    auto r = remove_work();
    error = r.ok() ? "<removed>" : r.error().text;
  }
  fs::permissions(dir / "work/locked", fs::perms::owner_all);
  EXPECT_EQ(error, "Permission denied (os error 13)");
  EXPECT_TRUE(fs::exists(dir / "work/locked/file"));
}

TEST(FsCommands, MissingArgumentIsRejectedBeforeAnythingIsCreated) {
  Host host;
  ScratchDir dir;
  auto r = host.call("fs_mkdir", {{"path", (dir / "new").string()}});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text, "invalid args `recursive` for command `fs_mkdir`: command fs_mkdir missing required key recursive");
  EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST(LaunchCommands, MacOpenAppRunsTheLauncherWithExactlyFourArguments) {
  ScratchDir dir;
  const fs::path launcher = dir / "open", record = dir / "record";
  std::vector<std::string> lines;
  Host host;
  host.table.add(mac_open_app_command(launcher, [&](const std::string& line) { lines.push_back(line); }));
  auto set_launcher = [&](const std::string& tail) {
    write_script(launcher, "printf '%s\\n' \"$#\" \"$@\" > '" + record.string() + "'\n" + tail);
  };
  const std::string app = "/Applications/Lumora Melodrift.app";

  set_launcher("exit 0\n");
  auto ok = host.call("mac_open_app", {{"path", app}, {"lang", "en"}});
  ASSERT_TRUE(ok.ok()) << ok.error().text;
  EXPECT_EQ(ok.value(), nullptr);
  EXPECT_EQ(read_file(record), "4\n-n\n" + app + "\n--env\nSTART_LANG=en\n");
  EXPECT_EQ(lines, std::vector<std::string>{"en-----" + app});

  auto empty_lang = host.call("mac_open_app", {{"path", app}, {"lang", ""}});
  ASSERT_TRUE(empty_lang.ok());
  EXPECT_EQ(read_file(record), "4\n-n\n" + app + "\n--env\nSTART_LANG=\n");

  struct Case {
    std::string tail;
    std::string error;
  };
  for (const auto& c : {Case{"exit 1\n", "open fail Some(1)"}, Case{"exit 42\n", "open fail Some(42)"},
                        Case{"kill -TERM $$\n", "open fail None"}}) {
    set_launcher(c.tail);
    auto r = host.call("mac_open_app", {{"path", app}, {"lang", "de"}});
    ASSERT_FALSE(r.ok()) << c.tail;
    EXPECT_EQ(r.error().text, c.error);
  }

  // A NUL byte would hand the launcher a shorter path than asked: it is refused first, with the one
  // NUL text, before anything is printed or run.
  set_launcher("exit 0\n");
  fs::remove(record);
  lines.clear();
  for (const auto& [path, lang] : {std::pair{app + std::string("\0x", 2), std::string("de")},
                                   std::pair{app, std::string("d\0e", 3)}}) {
    auto nul = host.call("mac_open_app", {{"path", path}, {"lang", lang}});
    ASSERT_FALSE(nul.ok());
    EXPECT_EQ(nul.error().text, "nul byte found in provided data");
  }
  EXPECT_FALSE(fs::exists(record));
  EXPECT_TRUE(lines.empty());

  fs::remove(launcher);
  auto missing = host.call("mac_open_app", {{"path", app}, {"lang", "de"}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().text, kNotFound);
}

// macOS before 11 may refuse `open --env`: a failed launcher there is followed by one start in
// process with the same variable; its outcome is the answer, the launcher's failure when it fails too.
TEST(LaunchCommands, MacOpenAppStartsInProcessWhenOpenFailsOnMacOS10) {
  ScratchDir dir;
  const fs::path launcher = dir / "open";
  write_script(launcher, "exit 1\n");
  const std::string app = "/Applications/Lumora Melodrift.app";
  struct Case {
    std::string os_version;
    bool opener_succeeds;
    std::optional<std::string> error;  // nothing: the answer is null
    std::size_t starts_in_process;
  };
  for (const auto& c : {Case{"10.15.7", true, std::nullopt, 1}, Case{"10.15.7", false, "open fail Some(1)", 1},
                        Case{"11.7.10", true, "open fail Some(1)", 0}, Case{"15.5", true, "open fail Some(1)", 0}}) {
    SCOPED_TRACE(c.os_version);
    std::vector<std::pair<fs::path, Environment>> opened;
    std::vector<std::string> lines;
    Host host;
    host.table.add(mac_open_app_command(launcher, [&](const std::string& line) { lines.push_back(line); },
                                        {c.os_version, [&](const fs::path& bundle, const Environment& environment) -> Status {
                                           opened.emplace_back(bundle, environment);
                                           if (!c.opener_succeeds) return fail("refused");
                                           return success();
                                         }}));
    auto r = host.call("mac_open_app", {{"path", app}, {"lang", "de"}});
    if (c.error) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().text, *c.error);
    } else {
      ASSERT_TRUE(r.ok()) << r.error().text;
      EXPECT_EQ(r.value(), nullptr);
    }
    ASSERT_EQ(opened.size(), c.starts_in_process);
    if (!opened.empty()) {
      EXPECT_EQ(opened[0].first, fs::path(app));
      EXPECT_EQ(opened[0].second, (Environment{{"START_LANG", "de"}}));
    }
    EXPECT_EQ(lines.front(), "de-----" + app);
    if (c.starts_in_process && !c.opener_succeeds) {
      EXPECT_EQ(lines.back(), "open in process err refused");
    }
  }
}

// The launch line carries page values; a line feed or control byte in them is printed escaped, so
// no value can forge or break a line of the host's output.
TEST(LaunchCommands, MacOpenAppPrintsControlBytesEscaped) {
  ScratchDir dir;
  const fs::path launcher = dir / "open";
  write_script(launcher, "exit 0\n");
  Host host;
  host.table.add(mac_open_app_command(launcher, [](const std::string& line) { print_diagnostic(line); }));
  ::testing::internal::CaptureStdout();
  auto r = host.call("mac_open_app", {{"path", "/Applications/a\nb\x1b[2J.app"}, {"lang", "en\r"}});
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(r.ok()) << r.error().text;
  EXPECT_EQ(out, "en\\r-----/Applications/a\\nb\\u{1b}[2J.app\n");
}

// The host ignores SIGPIPE; the programs it starts (the launcher, and through it the installed
// product; the extractor; the system reports) must not inherit that. The child finds out the way
// any program would, on Linux and on the Mac alike: a subshell writes into a pipe whose reader has
// gone. With SIGPIPE at its default the signal ends the subshell ("PIPE"); ignored, the write fails
// and the subshell ends on its own ("exit …").
TEST(ChildPrograms, StartWithDefaultSignalHandling) {
  ScratchDir dir;
  const fs::path script = dir / "report-sigpipe";
  write_script(script,
               "{ (while echo y; do :; done) 2>/dev/null; status=$?\n"
               "  if [ \"$status\" -gt 128 ]; then kill -l \"$status\"; else echo \"exit $status\"; fi >\"$1\"\n"
               "} | :\n");

  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);

  const auto launched = run_program(script, {(dir / "launched").string()}, ChildOutput::Discard);
  auto captured = run_captured({"/bin/sh", {script.string(), (dir / "captured").string()}, std::nullopt});

  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_TRUE(launched.succeeded());
  ASSERT_TRUE(captured.ok()) << captured.error().text;
  EXPECT_EQ(read_file(dir / "launched"), "PIPE\n");
  EXPECT_EQ(read_file(dir / "captured"), "PIPE\n");
}
