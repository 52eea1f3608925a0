#pragma once
// The second start's end of a handover over a connected Unix stream socket, the same on every
// platform (the running copy's end is HandoverReader).

#include <string_view>

namespace installer {

// Sends all of `data`; false when the peer went away. `flags` are those of send(2): where the system
// has it, MSG_NOSIGNAL, so a vanished peer is an error rather than a SIGPIPE.
bool send_handover(int fd, std::string_view data, int flags);

}  // namespace installer
