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
#include <string>
#include <thread>
#include <vector>

#include "core/unique_fd.hpp"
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

// A connection of this user to the running copy's name, left for the test to write to or not.
UniqueFd connect_to(const std::string& identifier) {
  const auto address = abstract_address(instance_name(identifier, ::getuid()));
  UniqueFd peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (::connect(peer.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) return {};
  return peer;
}

// Whether the running copy has closed its end of `peer`, waiting up to `wait_ms` for it.
bool closed_by_listener(int peer, int wait_ms) {
  pollfd polled{peer, POLLIN, 0};
  if (::poll(&polled, 1, wait_ms) != 1) return false;
  char byte;
  return ::recv(peer, &byte, 1, MSG_DONTWAIT) <= 0;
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
    // The running copy may have closed the connection already, having checked the user at once.
    (void)!::send(peer, message.data(), message.size(), MSG_NOSIGNAL);
    ::_exit(0);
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

// A local process that connects and sends nothing must neither hold up the window's event loop nor
// the real starts behind it: they are read off the main thread, each with its own deadline.
TEST(SingleInstance, SilentPeersHoldUpNeitherTheMainLoopNorARealStart) {
  const std::string id = fresh_identifier();
  const auto main_thread = std::this_thread::get_id();
  std::vector<SecondStart> received;
  bool on_main_thread = true;
  auto mine = platform::claim_single_instance(id, {{}, "/"}, [&](const SecondStart& s) {
    on_main_thread = on_main_thread && std::this_thread::get_id() == main_thread;
    received.push_back(s);
  });
  ASSERT_EQ(mine.kind, InstanceClaim::Kind::Primary);

  std::vector<UniqueFd> silent;
  for (int i = 0; i < 5; ++i) {
    silent.push_back(connect_to(id));
    ASSERT_TRUE(silent.back());
  }
  const SecondStart second{{"installer", "again"}, "/work"};
  ASSERT_EQ(platform::claim_single_instance(id, second, [](const SecondStart&) { ADD_FAILURE(); }).kind,
            InstanceClaim::Kind::HandedOver);
  pump_until([&] { return !received.empty(); });
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], second);
  EXPECT_TRUE(on_main_thread);
  // Taken while every silent peer is still being waited for, not after they were given up.
  for (const auto& peer : silent) EXPECT_FALSE(closed_by_listener(peer.get(), 0));

  // Each is given up after its deadline, without a byte of it reaching the main loop.
  for (const auto& peer : silent) EXPECT_TRUE(closed_by_listener(peer.get(), 3000));
  pump_until([] { return false; }, 10);
  EXPECT_EQ(received.size(), 1u);
}

TEST(SingleInstance, PeersThatAreNoStartCostOnlyTheirOwnConnection) {
  const std::string id = fresh_identifier();
  std::vector<SecondStart> received;
  auto mine = platform::claim_single_instance(id, {{}, "/"}, [&](const SecondStart& s) { received.push_back(s); });
  ASSERT_EQ(mine.kind, InstanceClaim::Kind::Primary);

  struct Case {
    const char* what;
    std::string sent;
    bool then_close;
  };
  const Case cases[] = {
      {"more than a start can be", std::string(128 * 1024, 'a'), false},
      {"half a start, then silence", std::string("/work\0half", 9), false},
      {"no NUL at the end", "/work", true},
      {"nothing at all", "", true},
  };
  std::vector<UniqueFd> peers;
  for (const auto& c : cases) {
    UniqueFd peer = connect_to(id);
    ASSERT_TRUE(peer) << c.what;
    // The running copy reads while this blocks, and closes its end past the limit.
    (void)!::send(peer.get(), c.sent.data(), c.sent.size(), MSG_NOSIGNAL);
    if (c.then_close) ::shutdown(peer.get(), SHUT_WR);
    peers.push_back(std::move(peer));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(closed_by_listener(peers[i].get(), 3000)) << cases[i].what;

  // More silent peers than are read at once: the newest still gets through.
  for (int i = 0; i < 40; ++i) {
    peers.push_back(connect_to(id));
    ASSERT_TRUE(peers.back());
  }
  const SecondStart second{{"installer"}, "/"};
  ASSERT_EQ(platform::claim_single_instance(id, second, [](const SecondStart&) { ADD_FAILURE(); }).kind,
            InstanceClaim::Kind::HandedOver);
  pump_until([&] { return !received.empty(); });
  pump_until([] { return false; }, 10);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], second);
}
