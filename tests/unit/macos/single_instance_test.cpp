// The single instance on macOS, run by the macOS CI: the socket in the user's private folder and the
// reader thread that hands second starts to the main queue.

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/single_instance.hpp"
#include "platform/temp_dir.hpp"

using namespace installer;
using platform::InstanceClaim;
namespace fs = std::filesystem;

namespace {

std::string fresh_identifier() {
  return "test.installer.si." + std::to_string(::getpid()) + "." + std::to_string(std::random_device{}() % 100000);
}

fs::path folder_of(const std::string& identifier) {
  return platform::user_temp_dir() / instance_name(identifier, ::getuid());
}

// Runs the main run loop, which drains the main dispatch queue, until `done` or about two seconds.
void pump_until(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, false);
}

}  // namespace

TEST(MacSingleInstance, SecondStartHandsItsArgumentsToTheRunningCopy) {
  const std::string id = fresh_identifier();
  std::vector<SecondStart> received;
  auto first = platform::claim_single_instance(id, {{"first"}, "/"}, [&](const SecondStart& s) { received.push_back(s); });
  ASSERT_EQ(first.kind, InstanceClaim::Kind::Primary);

  struct stat info;
  ASSERT_EQ(::lstat(folder_of(id).c_str(), &info), 0);
  EXPECT_EQ(static_cast<unsigned>(info.st_mode & 0777), 0700u);

  const SecondStart second{{"installer", "--flag", "with space", "\xff"}, "/some/where"};
  // Told the running copy's process (LOCAL_PEERPID) before it hands over: both ends are this process.
  std::vector<int> running_copies;
  auto other = platform::claim_single_instance(
      id, second, [](const SecondStart&) { ADD_FAILURE(); },
      [&](int process_id) {
        EXPECT_TRUE(received.empty()) << "told after the handover";
        running_copies.push_back(process_id);
      });
  EXPECT_EQ(other.kind, InstanceClaim::Kind::HandedOver);
  EXPECT_EQ(running_copies, std::vector<int>{::getpid()});

  pump_until([&] { return !received.empty(); });
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], second);

  first.listener.reset();
  auto next = platform::claim_single_instance(id, {{}, "/"}, [](const SecondStart&) {});
  EXPECT_EQ(next.kind, InstanceClaim::Kind::Primary);
  next.listener.reset();
  fs::remove_all(folder_of(id));
}

TEST(MacSingleInstance, ASocketLeftByACrashedCopyDoesNotHoldTheNextStartBack) {
  const std::string id = fresh_identifier();
  const fs::path folder = folder_of(id);
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // Bound and closed without unlinking, as a killed copy leaves it: connecting is refused.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (folder / "socket").c_str());
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(stale);

  auto claim = platform::claim_single_instance(id, {{}, "/"}, [](const SecondStart&) {});
  EXPECT_EQ(claim.kind, InstanceClaim::Kind::Primary);
  claim.listener.reset();
  fs::remove_all(folder);
}

TEST(MacSingleInstance, AFolderOthersMayEnterLeavesTheFacilityOff) {
  const std::string id = fresh_identifier();
  const fs::path folder = folder_of(id);
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // whatever the umask
  EXPECT_EQ(platform::claim_single_instance(id, {{}, "/"}, [](const SecondStart&) {}).kind,
            InstanceClaim::Kind::Unavailable);
  fs::remove_all(folder);
}
