/*
 * Collects messages from second starts on a thread of its own and hands each decoded one to the
 * deliver callback, which therefore runs on that thread. One poll loop watches the wake pipe, the
 * listening socket and the peers still sending, so a slow peer does not block the others. A peer
 * leaves the loop when it closes its end, fails, sends too much or runs out of time. The
 * destructor writes to the pipe and joins the thread.
 */
#include "single_instance/handover_reader.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace installer {
namespace {

using Clock = std::chrono::steady_clock;

// A start is a few paths; anything longer is not one.
constexpr std::size_t kMaxMessage = 64 * 1024;
// A second start sends its message at once; a peer that takes longer is dropped.
constexpr auto kReadLimit = std::chrono::seconds(1);
// Connections read at once. When all are taken, the oldest makes room for the newest, so peers that
// stay silent cannot keep a real start waiting.
constexpr std::size_t kMaxReading = 16;

struct Reading {
  UniqueFd peer;
  std::string message;
  Clock::time_point deadline;
};

enum class Progress { More, Complete, Drop };

// Reads until the socket has nothing more for now. The message carries no length, so the peer's
// end of stream is what marks it complete.
Progress read_available(Reading& reading) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(reading.peer.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0) return Progress::Complete;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::More : Progress::Drop;
    }
    reading.message.append(buffer, static_cast<std::size_t>(got));
    // Exactly 65536 bytes still pass; one more drops the peer.
    if (reading.message.size() > kMaxMessage) return Progress::Drop;
  }
}

int milliseconds_until(Clock::time_point deadline) {
  // Rounds up, so 0.4 ms left waits 1 ms instead of spinning on zero timeouts. A deadline already
  // past gives 0, as poll takes a negative timeout to mean no limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

bool earlier_deadline(const Reading& a, const Reading& b) { return a.deadline < b.deadline; }

void close_on_exec(int fd) { ::fcntl(fd, F_SETFD, FD_CLOEXEC); }

// A peer that gives up between the poll and the accept must not leave the thread waiting in accept.
UniqueFd nonblocking(UniqueFd socket) {
  ::fcntl(socket.get(), F_SETFL, ::fcntl(socket.get(), F_GETFL) | O_NONBLOCK);
  return socket;
}

}  // namespace

HandoverReader::WakePipe HandoverReader::make_wake_pipe() {
  int ends[2];
  if (::pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  close_on_exec(ends[0]);
  close_on_exec(ends[1]);
  return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// run() uses the other members at once, so `thread_` must be initialised last, which depends on
// the order of declaration in the class.
HandoverReader::HandoverReader(UniqueFd listening, AcceptPeer accept_peer, Deliver deliver)
    : listening_(nonblocking(std::move(listening))),
      accept_peer_(std::move(accept_peer)),
      deliver_(std::move(deliver)),
      wake_(make_wake_pipe()),
      thread_([this] { run(); }) {}

HandoverReader::~HandoverReader() {
  const char stop = 0;
  // Retried when a signal interrupts it, since without the byte the join could wait forever.
  while (::write(wake_.write_end.get(), &stop, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
}

void HandoverReader::run() {
  std::vector<Reading> readings;
  std::vector<pollfd> polled;
  for (;;) {
    // The pipe and the listening socket keep slots 0 and 1, so reading i sits in slot i + 2.
    // `readings` must not change between here and the loop that relies on this.
    polled.assign({{wake_.read_end.get(), POLLIN, 0}, {listening_.get(), POLLIN, 0}});
    for (const auto& reading : readings) polled.push_back({reading.peer.get(), POLLIN, 0});
    const auto earliest = std::min_element(readings.begin(), readings.end(), earlier_deadline);
    const int timeout = earliest == readings.end() ? -1 : milliseconds_until(earliest->deadline);
    if (::poll(polled.data(), static_cast<nfds_t>(polled.size()), timeout) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (polled[0].revents != 0) return;

    const auto now = Clock::now();
    std::vector<Reading> still;
    for (std::size_t i = 0; i < readings.size(); ++i) {
      auto& reading = readings[i];
      Progress progress = Progress::More;
      // Input is read before the deadline is checked, so a message that completes just as its time
      // runs out is still delivered.
      if (polled[i + 2].revents != 0) progress = read_available(reading);
      if (progress == Progress::Complete) {
        if (auto start = decode_second_start(reading.message)) deliver_(std::move(*start));
      } else if (progress == Progress::More && now < reading.deadline) {
        still.push_back(std::move(reading));
      }
    }
    // Complete, dropped and late readings were not carried over, so they end here.
    readings = std::move(still);

    if (polled[1].revents == 0) continue;
    UniqueFd peer = accept_peer_(listening_.get());
    if (!peer) continue;
    // All readings get the same time limit, so the earliest deadline belongs to the oldest
    // connection.
    if (readings.size() == kMaxReading) {
      readings.erase(std::min_element(readings.begin(), readings.end(), earlier_deadline));
    }
    readings.push_back({std::move(peer), {}, Clock::now() + kReadLimit});
  }
}

}  // namespace installer
