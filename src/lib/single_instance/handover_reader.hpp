#pragma once
// Reads second starts off the main thread. A peer that connects and then sends nothing, slowly or
// too much costs only its own connection: each is read with its own deadline and size limit, several
// at once, on a thread of its own, and only a decoded start leaves that thread.

#include <functional>

#include "core/sized_stack_thread.hpp"
#include "core/unique_fd.hpp"
#include "single_instance/handover.hpp"

namespace installer {

class HandoverReader {
 public:
  // On the reader thread, when the listening socket is readable: the connection of a peer that may
  // hand a start over (the platform checks its user), or nothing.
  using AcceptPeer = std::function<UniqueFd(int listening)>;
  // On the reader thread, with each start read in full; it passes the start on to the main loop.
  using Deliver = std::function<void(SecondStart)>;

  HandoverReader(UniqueFd listening, AcceptPeer accept_peer, Deliver deliver);
  // Stops the thread and closes every connection still being read, and the listening socket.
  ~HandoverReader();
  HandoverReader(const HandoverReader&) = delete;
  HandoverReader& operator=(const HandoverReader&) = delete;

 private:
  void run();

  UniqueFd listening_;
  AcceptPeer accept_peer_;
  Deliver deliver_;
  struct WakePipe {
    UniqueFd read_end;
    UniqueFd write_end;
  };
  static WakePipe make_wake_pipe();

  WakePipe wake_;  // a byte in it stops the thread
  SizedStackThread thread_;
};

}  // namespace installer
