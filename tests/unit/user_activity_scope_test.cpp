#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/file_commands.hpp"
#include "commands/network_commands.hpp"
#include "commands/user_activity_scope.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
namespace fs = std::filesystem;

namespace {

// A stand-in for the platform's activities: records when each begins and ends.
struct ActivityLog {
  std::vector<std::string> events;

  UserActivityStarter starter() {
    return [this](const std::string& reason) -> std::unique_ptr<platform::UserActivity> {
      struct Recorded final : platform::UserActivity {
        Recorded(ActivityLog& log, std::string reason) : log(log), reason(std::move(reason)) {
          log.events.push_back("begin " + this->reason);
        }
        ~Recorded() override { log.events.push_back("end " + reason); }
        ActivityLog& log;
        std::string reason;
      };
      return std::make_unique<Recorded>(*this, reason);
    };
  }
};

Args args_of(Json values) {
  return Args(std::move(values), [](ChannelId, Json) {});
}

}  // namespace

TEST(UserActivity, HeldFromBeforeTheCommandRunsUntilItHasAnswered) {
  ActivityLog log;
  const CommandFn run = holding_user_activity("Working", [&](const Args&) -> Result<Json> {
    log.events.push_back("run");
    return fail("broken");
  }, log.starter());
  EXPECT_FALSE(run(args_of(Json::object())));
  EXPECT_EQ(log.events, (std::vector<std::string>{"begin Working", "run", "end Working"}));
  // A platform that holds nothing (Linux) answers nullptr; the command runs all the same.
  const CommandFn bare = holding_user_activity("Working", [](const Args&) -> Result<Json> { return Json(1); },
                                               [](const std::string&) { return nullptr; });
  EXPECT_EQ(*bare(args_of(Json::object())), Json(1));
}

// The three commands the user waits for hold one, each with its own reason; failures included.
TEST(UserActivity, DownloadVerificationAndPlacementHoldOne) {
  installer::testing::ScratchDir dir;
  ActivityLog log;
  CommandTable table;
  add_file_commands(table, log.starter());
  add_network_commands(table, net::kStallLimit, log.starter());

  const std::string missing = (dir / "missing.zip").string();
  EXPECT_EQ(*table.find("verify_file")->run(args_of({{"filepath", missing}, {"sha512", std::string(128, '0')}})),
            Json(false));
  // Refused before anything is touched: a path with a NUL byte.
  EXPECT_FALSE(table.find("install_mac")->run(args_of({{"zipPath", std::string("a\0b", 3)}})));
  // Refused before anything is sent: an overlong address.
  EXPECT_FALSE(table.find("download")->run(args_of({{"url", "http://127.0.0.1:1/" + std::string(100000, 'a')},
                                       {"filePath", missing},
                                       {"headers", Json::object()},
                                       {"onProgress", {{"__channel__", 1}}}})));
  EXPECT_EQ(log.events, (std::vector<std::string>{
                            std::string("begin ") + kVerifyActivity, std::string("end ") + kVerifyActivity,
                            std::string("begin ") + kPlacementActivity, std::string("end ") + kPlacementActivity,
                            std::string("begin ") + kDownloadActivity, std::string("end ") + kDownloadActivity}));
}
