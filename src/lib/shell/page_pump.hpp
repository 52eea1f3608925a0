#pragma once
// Host -> page: drains the outbox into the page, one evaluation per batch.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "bridge/outbox.hpp"
#include "platform/web_window.hpp"

namespace installer::shell {

// How long after a batch one that holds channel messages only waits, unless they make a full batch
// (kFullMessageBatch). Each evaluation costs both processes far more than the messages in it (a few
// milliseconds of CPU each, whatever it carries), so channel messages alone cost at most 4 a second
// at a moderate rate. The progress screen shows whole percents and a speed that changes twice a
// second: a bar that moves four times a second still reads as moving, and the speed stays current.
inline constexpr std::chrono::milliseconds kMessageBatchInterval{250};

class PagePump : public std::enable_shared_from_this<PagePump> {
 public:
  using Post = std::function<void(std::function<void()>)>;
  using PostAfter = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
  // Called with each batch the page took without failure (its counts; the text has gone to the page).
  using Taken = std::function<void(const OutboxBatch& batch)>;

  // Makes the outbox wake the pump through `post` (onto the main loop); the pump lives as long as
  // the returned owner.
  // `post_after`, when given, lets the pump hold batches of channel messages only for a moment (see
  // kMessageBatchInterval).
  static std::shared_ptr<PagePump> attach(Outbox& outbox, platform::WebWindow& window, Post post, Taken taken = {},
                                          PostAfter post_after = {});
  ~PagePump();

  // Main thread. Sends what is queued, unless an evaluation is still running: at most one batch is
  // in flight, and the next one goes when it completes, holding everything queued meanwhile (so a
  // page that falls behind takes larger batches). Senders blocked on a full outbox therefore
  // wait for the page itself, which is the back-pressure. A batch sent to a document that has since
  // been replaced may never complete, so it holds back only batches of its own page load.
  // A batch of channel messages only waits until kMessageBatchInterval has passed since the last
  // batch: a download at a moderate rate would otherwise cost one evaluation per chunk. Nothing is
  // dropped or merged, the messages only go together. Answers, events and a full batch of messages
  // go at once (the first two take the waiting messages along).
  void flush();

  // The window is gone: nothing is sent any more.
  void detach() { window_ = nullptr; }

 private:
  PagePump(Outbox& outbox, platform::WebWindow& window, Taken taken, PostAfter post_after)
      : outbox_(outbox), window_(&window), taken_(std::move(taken)), post_after_(std::move(post_after)) {}
  void on_evaluated(std::uint64_t epoch, const std::optional<std::string>& failure, const OutboxBatch& batch);
  void start_interval();

  Outbox& outbox_;
  platform::WebWindow* window_;
  Taken taken_;
  PostAfter post_after_;
  bool in_flight_ = false;
  bool interval_running_ = false;  // since the last batch; its end flushes
  std::uint64_t in_flight_epoch_ = 0;
};

}  // namespace installer::shell
