#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <random>

#include "platform/single_instance.hpp"

using namespace installer;
using platform::InstanceClaim;

namespace {

// A name no other test run or installer uses.
std::string fresh_identifier() {
  return "test.installer.single-instance." + std::to_string(::getpid()) + "." + std::to_string(std::random_device{}());
}

// Lets the default main context, the one the window's event loop runs, handle what is pending.
void pump_until(const std::function<bool()>& done, int rounds = 200) {
  for (int i = 0; i < rounds && !done(); ++i) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (!done()) g_usleep(10 * 1000);
  }
}

struct AbstractAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

AbstractAddress abstract_address(const std::string& name) {
  AbstractAddress a;
  a.address.sun_family = AF_UNIX;
  std::memcpy(a.address.sun_path + 1, name.data(), name.size());
  a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return a;
}

}  // namespace

TEST(SingleInstance, SecondStartHandsItsArgumentsToTheRunningCopy) {
  const std::string id = fresh_identifier();
  std::vector<SecondStart> received;
  auto first = platform::claim_single_instance(id, {{"first"}, "/"}, [&](const SecondStart& s) { received.push_back(s); });
  ASSERT_EQ(first.kind, InstanceClaim::Kind::Primary);
  ASSERT_TRUE(first.listener);

  const SecondStart second{{"installer", "--flag", "with space", "\xff"}, "/some/where"};
  // Told the running copy's process before it hands over: here both ends are this process.
  std::vector<int> running_copies;
  auto other = platform::claim_single_instance(
      id, second, [](const SecondStart&) { ADD_FAILURE(); },
      [&](int process_id) {
        EXPECT_TRUE(received.empty()) << "told after the handover";
        running_copies.push_back(process_id);
      });
  EXPECT_EQ(other.kind, InstanceClaim::Kind::HandedOver);
  EXPECT_FALSE(other.listener);
  EXPECT_EQ(running_copies, std::vector<int>{::getpid()});

  pump_until([&] { return !received.empty(); });
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], second);

  // Once the running copy lets go, the next start is the running copy.
  first.listener.reset();
  auto next = platform::claim_single_instance(id, {{}, "/"}, [](const SecondStart&) {});
  EXPECT_EQ(next.kind, InstanceClaim::Kind::Primary);
}

TEST(SingleInstance, OtherUsersNeitherReachNorImpersonateTheRunningCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string id = fresh_identifier();
  const uid_t nobody = 65534;

  // This user's copy takes nothing from another user who writes to its name directly.
  std::vector<SecondStart> received;
  auto mine = platform::claim_single_instance(id, {{}, "/"}, [&](const SecondStart& s) { received.push_back(s); });
  ASSERT_EQ(mine.kind, InstanceClaim::Kind::Primary);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setuid(nobody) != 0) ::_exit(10);
    const auto address = abstract_address(instance_name(id, 0));
    int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(peer, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) ::_exit(11);
    const std::string message = encode_second_start({{"intruder"}, "/"});
    ::_exit(::write(peer, message.data(), message.size()) == static_cast<ssize_t>(message.size()) ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  pump_until([] { return false; }, 20);  // the connection is handled by now
  EXPECT_TRUE(received.empty());
  mine.listener.reset();

  // Another user squatting on this user's name gets nothing from this user's start, which then runs
  // without the facility.
  int ready[2], finished[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(finished), 0);
  child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(finished[1]);
    if (::setuid(nobody) != 0) ::_exit(10);
    const auto address = abstract_address(instance_name(id, 0));
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 ||
        ::listen(listener, 4) != 0)
      ::_exit(11);
    (void)!::write(ready[1], "r", 1);
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1) ::_exit(14);
    int peer = ::accept(listener, nullptr, nullptr);
    char byte;
    const int verdict = ::read(peer, &byte, 1) == 0 ? 0 : 13;
    (void)!::read(finished[0], &byte, 1);  // keep the name until the start has given up
    ::_exit(verdict);
  }
  ::close(ready[1]);
  ::close(finished[0]);
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  auto squatted = platform::claim_single_instance(id, {{"secret"}, "/home/me"}, [](const SecondStart&) {});
  EXPECT_EQ(squatted.kind, InstanceClaim::Kind::Unavailable);
  ::close(finished[1]);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "squatter exit " << WEXITSTATUS(status);
}
