/*
 * Runs a function on a POSIX thread with a fixed stack size. The constructor hands the body to
 * run_body as a heap object, and joinable_ then records whether this object still owes the thread
 * a join or detach. Moving from it, joining and detaching all clear the flag, so that is done
 * once.
 */
#include "core/sized_stack_thread.hpp"

#include <memory>
#include <system_error>
#include <utility>

namespace installer {
namespace {

// noexcept: an escaping exception reaches std::terminate here, with the exception still current, so
// the crash report can name it.
void* run_body(void* body) noexcept {
  const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
  (*owned)();
  return nullptr;
}

// Owns thread attributes.
class ThreadAttributes {
 public:
  ThreadAttributes() {
    if (const int error = ::pthread_attr_init(&attributes_))
      throw std::system_error(error, std::generic_category(), "thread attributes");
  }
  ~ThreadAttributes() { ::pthread_attr_destroy(&attributes_); }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  pthread_attr_t* get() { return &attributes_; }

 private:
  pthread_attr_t attributes_;
};

}  // namespace

SizedStackThread::SizedStackThread(std::function<void()> body) {
  ThreadAttributes attributes;
  if (const int error = ::pthread_attr_setstacksize(attributes.get(), kThreadStackSize))
    throw std::system_error(error, std::generic_category(), "thread stack size");
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  // On failure owned still frees the body as the exception leaves. On success the thread may
  // already have deleted it, so owned may only let go of it.
  if (const int error = ::pthread_create(&thread_, attributes.get(), run_body, owned.get()))
    throw std::system_error(error, std::generic_category(), "thread start");
  owned.release();  // the thread frees it
  joinable_ = true;
}

SizedStackThread::SizedStackThread(SizedStackThread&& other) noexcept
    : thread_(other.thread_), joinable_(std::exchange(other.joinable_, false)) {}

SizedStackThread::~SizedStackThread() {
  if (joinable_) join();
}

void SizedStackThread::join() {
  // Clearing the flag here makes a second join, or one after detach, do nothing.
  if (!std::exchange(joinable_, false)) return;
  ::pthread_join(thread_, nullptr);
}

void SizedStackThread::detach() {
  if (!std::exchange(joinable_, false)) return;
  ::pthread_detach(thread_);
}

}  // namespace installer
