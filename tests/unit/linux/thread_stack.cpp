// current_thread_stack_size() on Linux: glibc reads the calling thread's attributes back.

#include <pthread.h>

#include "support/thread_stack.hpp"

std::size_t installer::testing::current_thread_stack_size() {
  pthread_attr_t attributes;
  std::size_t stack = 0;
  if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
    ::pthread_attr_getstacksize(&attributes, &stack);
    ::pthread_attr_destroy(&attributes);
  }
  return stack;
}
