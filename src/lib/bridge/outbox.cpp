#include "bridge/outbox.hpp"

namespace installer {

Outbox::Outbox(std::size_t max_queued_messages) : max_queued_messages_(max_queued_messages) {}

void Outbox::set_wake(Wake wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::uint64_t Outbox::epoch() const { return epoch_.load(); }

bool Outbox::is_gone(std::uint64_t epoch) const { return closed_.load() || epoch != epoch_.load(); }

void Outbox::new_page() {
  std::lock_guard lock(mutex_);
  ++epoch_;
  items_.clear();
  queued_messages_ = 0;
  room_.notify_all();
}

void Outbox::push(std::unique_lock<std::mutex>& lock, Json item, bool is_message) {
  const bool was_empty = items_.empty();
  items_.emplace_back(std::move(item), is_message);
  if (is_message) ++queued_messages_;
  Wake wake = was_empty ? wake_ : Wake{};
  lock.unlock();
  if (wake) wake();
}

// The kinds of item the page's receive function tells apart (frontend/bridge/webview.ts).
constexpr const char* kAnswerKind = "answer";
constexpr const char* kMessageKind = "message";
constexpr const char* kEventKind = "event";

bool is_answer(const Json& item) { return item.is_object() && item.value("kind", "") == kAnswerKind; }

void Outbox::answer(std::uint64_t epoch, const std::string& call_id, const Result<Json>& result) {
  Json item;
  item["kind"] = kAnswerKind;
  item["id"] = call_id;
  item["ok"] = result.ok();
  if (result.ok())
    item["value"] = result.value();
  else
    item["error"] = result.error().text;
  std::unique_lock lock(mutex_);
  if (closed_ || epoch != epoch_) return;
  push(lock, std::move(item), false);
}

void Outbox::message(std::uint64_t epoch, ChannelId channel, Json message) {
  Json item;
  item["kind"] = kMessageKind;
  item["channel"] = channel;
  item["message"] = std::move(message);
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return closed_ || epoch != epoch_ || queued_messages_ < max_queued_messages_; });
  if (closed_ || epoch != epoch_) return;
  push(lock, std::move(item), true);
}

void Outbox::event(const std::string& name, Json payload) {
  Json item;
  item["kind"] = kEventKind;
  item["event"] = name;
  item["payload"] = std::move(payload);
  std::unique_lock lock(mutex_);
  if (closed_) return;
  push(lock, std::move(item), false);
}

std::vector<Json> Outbox::drain() {
  std::vector<Json> batch;
  {
    std::lock_guard lock(mutex_);
    batch.reserve(items_.size());
    for (auto& [item, is_message] : items_) batch.push_back(std::move(item));
    items_.clear();
    queued_messages_ = 0;
  }
  room_.notify_all();
  return batch;
}

void Outbox::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    items_.clear();
    queued_messages_ = 0;
  }
  room_.notify_all();
}

}  // namespace installer
