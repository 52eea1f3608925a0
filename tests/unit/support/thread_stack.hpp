#pragma once
// The stack size of the calling thread. Each system reports it its own way, so each platform's test
// folder defines it: tests/unit/linux/thread_stack.cpp (glibc's thread attributes) and
// tests/unit/macos/thread_stack.cpp (pthread_get_stacksize_np).

#include <cstddef>

namespace installer::testing {

// 0 when the system does not tell.
std::size_t current_thread_stack_size();

}  // namespace installer::testing
