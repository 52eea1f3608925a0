/*
 * Gathers answers, channel messages and events into the text of one growing JSON array, which the
 * receiving side takes in batches. Producers append under one mutex and wake the receiver after
 * releasing it. Answers and messages carry the epoch of their page load, and those of an earlier
 * load are dropped. Draining, a new page and closing all empty the queue and release senders
 * blocked at the message limit.
 */
#include "bridge/outbox.hpp"

namespace installer {
namespace {

// The kinds of item the page's receive function tells apart (frontend/bridge/webview.ts).
constexpr const char* kAnswerKind = "answer";
constexpr const char* kMessageKind = "message";
constexpr const char* kEventKind = "event";

// Strings from commands may carry bytes that are not UTF-8 (file names); they are replaced rather
// than lose the item.
std::string serialised(const Json& item) { return item.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// The queue text starts with its opening bracket even when empty; `push` adds items and commas,
// and `drain_batch` adds only the closing bracket.
Outbox::Outbox(std::size_t max_queued_messages) : queued_("["), max_queued_messages_(max_queued_messages) {}

void Outbox::set_wake(Wake wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::uint64_t Outbox::epoch() const { return epoch_.load(); }

bool Outbox::is_gone(std::uint64_t epoch) const { return closed_.load() || epoch != epoch_.load(); }

// The caller must hold `mutex_`. Text and counters are reset together, because `push` decides from
// the item count whether a comma is due.
void Outbox::clear_queue() {
  queued_.assign("[");
  queued_items_ = 0;
  queued_messages_ = 0;
  queued_answer_ = false;
  queued_other_than_messages_ = false;
}

// Senders waiting for room wake here, see that their epoch is over and return without queueing.
void Outbox::new_page() {
  std::lock_guard lock(mutex_);
  ++epoch_;
  clear_queue();
  room_.notify_all();
}

// Expects the lock held and returns with it released.
void Outbox::push(std::unique_lock<std::mutex>& lock, std::string_view item, Kind kind) {
  const bool was_empty = queued_items_ == 0;
  // The pump may be holding channel messages back for a moment; neither the first other item nor a
  // full batch of messages may wait.
  const bool first_other = kind != Kind::Message && !queued_other_than_messages_;
  // Equality, not "at least", so that only the message completing the batch wakes the receiver,
  // not each one after it.
  const bool batch_full = kind == Kind::Message && queued_messages_ + 1 == kFullMessageBatch;
  if (!was_empty) queued_ += ',';
  queued_ += item;
  ++queued_items_;
  if (kind == Kind::Message) ++queued_messages_;
  if (kind == Kind::Answer) queued_answer_ = true;
  if (kind != Kind::Message) queued_other_than_messages_ = true;
  // `wake_` is copied under the lock, as `set_wake` may replace it, and called after the unlock,
  // so a wake that calls back into the outbox does not deadlock.
  Wake wake = was_empty || first_other || batch_full ? wake_ : Wake{};
  lock.unlock();
  if (wake) wake();
}

void Outbox::answer(std::uint64_t epoch, const std::string& call_id, const Result<Json>& result) {
  Json item;
  item["kind"] = kAnswerKind;
  item["id"] = call_id;
  item["ok"] = result.ok();
  if (result.ok())
    item["value"] = result.value();
  else
    item["error"] = result.error().text;
  // Serialised before locking, so that a large answer does not hold up other producers.
  const auto text = serialised(item);
  std::unique_lock lock(mutex_);
  if (closed_ || epoch != epoch_) return;
  push(lock, text, Kind::Answer);
}

void Outbox::message(std::uint64_t epoch, ChannelId channel, const Json& message) {
  message_text(epoch, channel, serialised(message));
}

void Outbox::message_text(std::uint64_t epoch, ChannelId channel, std::string_view json_text) {
  // {"kind":"message","channel":N,"message":…}, as Json::dump writes the same item.
  std::string item;
  // The fixed parts come to 40 characters, which leaves 8 for the channel number before the string
  // has to grow.
  item.reserve(48 + json_text.size());
  item += R"({"kind":")";
  item += kMessageKind;
  item += R"(","channel":)";
  append_json_number(item, channel);
  item += R"(,"message":)";
  item += json_text;
  item += '}';
  std::unique_lock lock(mutex_);
  // Only channel messages count towards the limit; answers and events never wait. The thread that
  // drains must not send into a full queue, as it would wait for itself.
  room_.wait(lock, [&] { return closed_ || epoch != epoch_ || queued_messages_ < max_queued_messages_; });
  // The wait also ends when the page is gone, so this has to be checked again before queueing.
  if (closed_ || epoch != epoch_) return;
  push(lock, item, Kind::Message);
}

// Events carry no epoch: one is queued for whichever page is current, and is lost if a new page
// starts before the next drain.
void Outbox::event(const std::string& name, Json payload) {
  Json item;
  item["kind"] = kEventKind;
  item["event"] = name;
  item["payload"] = std::move(payload);
  const auto text = serialised(item);
  std::unique_lock lock(mutex_);
  if (closed_) return;
  push(lock, text, Kind::Event);
}

Outbox::Queued Outbox::queued() const {
  std::lock_guard lock(mutex_);
  if (queued_items_ == 0) return Queued::Nothing;
  if (queued_other_than_messages_) return Queued::MoreThanMessages;
  return queued_messages_ >= kFullMessageBatch ? Queued::FullBatchOfMessages : Queued::MessagesOnly;
}

OutboxBatch Outbox::drain_batch() {
  OutboxBatch batch;
  {
    std::lock_guard lock(mutex_);
    if (queued_items_ == 0) return batch;
    queued_ += ']';
    // The swap hands over the text without copying it, and `clear_queue` then starts a new array
    // in the string left behind.
    batch.text.swap(queued_);
    batch.items = queued_items_;
    batch.has_answer = queued_answer_;
    clear_queue();
  }
  // Notified after the lock is released, so that woken senders can take it at once.
  room_.notify_all();
  return batch;
}

std::vector<Json> Outbox::drain() {
  auto batch = drain_batch();
  // An empty batch has no array text to parse.
  if (batch.items == 0) return {};
  return Json::parse(batch.text).get<std::vector<Json>>();
}

void Outbox::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    clear_queue();
  }
  room_.notify_all();
}

}  // namespace installer
