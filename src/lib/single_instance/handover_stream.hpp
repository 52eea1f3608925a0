#pragma once
// The bytes of a handover over a connected Unix stream socket, the same on every platform.

#include <optional>
#include <string>
#include <string_view>

namespace installer {

// Sends all of `data`; false when the peer went away. `flags` are those of send(2): where the system
// has it, MSG_NOSIGNAL, so a vanished peer is an error rather than a SIGPIPE.
bool send_handover(int fd, std::string_view data, int flags);

// Reads until the peer closes its end. Nothing when the peer stalls for a second (a same-user peer
// holds up the window for no longer) or sends more than a handover can be.
std::optional<std::string> receive_handover(int fd);

}  // namespace installer
