// current_thread_stack_size() on macOS: Darwin's pthread_get_stacksize_np (10.4), the size the thread
// was created with for every thread but the main one.

#include <pthread.h>

#include "support/thread_stack.hpp"

std::size_t installer::testing::current_thread_stack_size() { return ::pthread_get_stacksize_np(::pthread_self()); }
