#pragma once
// Everything the host sends to the page, in one ordered queue: answers, channel messages and events.
// The platform drains it once per main-loop turn and hands the batch to the page in one evaluation.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/command.hpp"

namespace installer {

class Outbox {
 public:
  using Wake = std::function<void()>;

  // Channel senders wait while this many messages are queued and not yet taken by the page.
  explicit Outbox(std::size_t max_queued_messages = 8192);

  // Called from any thread when the queue turns non-empty; the platform schedules a drain.
  void set_wake(Wake wake);

  // Items belong to a page load; answers and messages for an earlier load are dropped.
  std::uint64_t epoch() const;
  void new_page();
  // Whether the page load `epoch` is over: a newer one replaced it, or no page will drain again.
  // Lock-free, so long commands may ask before every piece of work.
  bool is_gone(std::uint64_t epoch) const;

  void answer(std::uint64_t epoch, const std::string& call_id, const Result<Json>& result);
  void message(std::uint64_t epoch, ChannelId channel, Json message);
  void event(const std::string& name, Json payload);

  // Takes every queued item of the current page load, in order, and releases waiting senders.
  std::vector<Json> drain();

  // No page will drain again: drop what is queued and never block a sender.
  void close();

 private:
  void push(std::unique_lock<std::mutex>& lock, Json item, bool is_message);

  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::deque<std::pair<Json, bool>> items_;  // item, is channel message
  std::size_t queued_messages_ = 0;
  std::size_t max_queued_messages_;
  // Changed under the mutex; read without it by is_gone.
  std::atomic<std::uint64_t> epoch_ = 1;
  std::atomic<bool> closed_ = false;
  Wake wake_;
};

// Whether a drained item answers one of the page's calls.
bool is_answer(const Json& item);

}  // namespace installer
