#pragma once
// Everything the host sends to the page, in one ordered queue: answers, channel messages and events.
// The platform drains it once per main-loop turn and hands the batch to the page in one evaluation.
//
// Items are serialised when they are queued, on the thread that queues them (a download's progress
// messages on its worker), into the text of the next batch: taking a batch on the main thread costs
// the same whatever it holds.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command.hpp"

namespace installer {

// A drained batch: the JSON text of an array of items, as the page's receive function takes it.
struct OutboxBatch {
  std::string text;         // "[item,item,...]"
  std::size_t items = 0;
  bool has_answer = false;  // whether an item answers one of the page's calls
};

// Channel messages that make a batch worth sending without waiting for the pump's interval: on a fast
// link this many queue within a frame or two, and a larger batch would hold the page's main thread
// for longer than a frame.
inline constexpr std::size_t kFullMessageBatch = 2048;

class Outbox {
 public:
  using Wake = std::function<void()>;

  // Channel senders wait while this many messages are queued and not yet taken by the page.
  explicit Outbox(std::size_t max_queued_messages = 8192);

  // Called from any thread when the queue turns non-empty, when its first item other than a channel
  // message comes, and when the channel messages queued make a full batch; the platform schedules a
  // drain.
  void set_wake(Wake wake);

  // Items belong to a page load; answers and messages for an earlier load are dropped.
  std::uint64_t epoch() const;
  void new_page();
  // Whether the page load `epoch` is over: a newer one replaced it, or no page will drain again.
  // Lock-free, so long commands may ask before every piece of work.
  bool is_gone(std::uint64_t epoch) const;

  void answer(std::uint64_t epoch, const std::string& call_id, const Result<Json>& result);
  void message(std::uint64_t epoch, ChannelId channel, const Json& message);
  // `json_text`: the message already serialised (valid JSON text of one value, UTF-8).
  void message_text(std::uint64_t epoch, ChannelId channel, std::string_view json_text);
  void event(const std::string& name, Json payload);

  // What is queued: nothing, channel messages only (fewer or at least as many as make a full batch),
  // or also an answer or an event the page waits for.
  enum class Queued { Nothing, MessagesOnly, FullBatchOfMessages, MoreThanMessages };
  Queued queued() const;

  // Takes every queued item of the current page load, in order, and releases waiting senders.
  OutboxBatch drain_batch();
  // The same, read back into one value per item (for those who look into the items).
  std::vector<Json> drain();

  // No page will drain again: drop what is queued and never block a sender.
  void close();

 private:
  enum class Kind { Answer, Message, Event };
  // Under the lock: appends one serialised item.
  void push(std::unique_lock<std::mutex>& lock, std::string_view item, Kind kind);
  void clear_queue();

  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::string queued_;  // "[" then the queued items, comma-separated
  std::size_t queued_items_ = 0;
  std::size_t queued_messages_ = 0;
  bool queued_answer_ = false;
  bool queued_other_than_messages_ = false;
  std::size_t max_queued_messages_;
  // Changed under the mutex; read without it by is_gone.
  std::atomic<std::uint64_t> epoch_ = 1;
  std::atomic<bool> closed_ = false;
  Wake wake_;
};

}  // namespace installer
