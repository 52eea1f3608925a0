#pragma once
#include <mach/mach.h>

namespace installer::platform {

// The host port for statistics. Each mach_host_self() call adds a reference to the port, so it is
// taken once and kept for the life of the process.
inline mach_port_t host_port() {
  static const mach_port_t port = ::mach_host_self();
  return port;
}

}  // namespace installer::platform
