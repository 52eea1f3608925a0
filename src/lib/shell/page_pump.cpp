/*
 * Moves batches from the outbox into the page. The outbox's wake, the end of the interval and the
 * end of an evaluation all lead to flush, which decides from the in-flight flag, the interval flag
 * and the outbox's epoch whether to send now. Callbacks hold the pump weakly, so a late one does
 * nothing.
 */
#include "shell/page_pump.hpp"

#include <cstdio>

#include "page/page_contract.hpp"

namespace installer::shell {

std::shared_ptr<PagePump> PagePump::attach(Outbox& outbox, platform::WebWindow& window, Post post, Taken taken,
                                           PostAfter post_after) {
  std::shared_ptr<PagePump> pump(new PagePump(outbox, window, std::move(taken), std::move(post_after)));
  std::weak_ptr<PagePump> weak = pump;
  outbox.set_wake([weak, post = std::move(post)] {
    post([weak] {
      if (auto alive = weak.lock()) alive->flush();
    });
  });
  return pump;
}

PagePump::~PagePump() { outbox_.set_wake({}); }

void PagePump::flush() {
  if (!window_) return;
  const auto epoch = outbox_.epoch();
  // With a batch of epoch 3 in flight, epoch 3 waits but epoch 4 may send.
  if (in_flight_ && in_flight_epoch_ == epoch) return;
  const auto queued = outbox_.queued();
  if (queued == Outbox::Queued::Nothing) return;
  if (queued == Outbox::Queued::MessagesOnly && interval_running_) return;
  // Serialised as the items were queued: the main thread only hands the text on.
  auto batch = outbox_.drain_batch();
  if (batch.items == 0) return;
  start_interval();
  auto text = std::move(batch.text);
  in_flight_ = true;
  in_flight_epoch_ = epoch;
  window_->evaluate(page::kReceiveBody, page::kReceiveArgument, std::move(text),
                    [weak = weak_from_this(), epoch, batch = std::move(batch)](std::optional<std::string> failure) {
                      if (auto pump = weak.lock()) pump->on_evaluated(epoch, failure, batch);
                    });
}

void PagePump::start_interval() {
  // A running interval is not extended: batches sent at 0 and 100 ms still share the end at 250
  // ms.
  if (!post_after_ || interval_running_) return;
  interval_running_ = true;
  post_after_(kMessageBatchInterval, [weak = weak_from_this()] {
    if (auto pump = weak.lock()) {
      pump->interval_running_ = false;
      pump->flush();
    }
  });
}

void PagePump::on_evaluated(std::uint64_t epoch, const std::optional<std::string>& failure, const OutboxBatch& batch) {
  if (failure) std::fprintf(stderr, "page did not take a batch: %s\n", failure->c_str());
  if (!failure && taken_) taken_(batch);
  // A late completion from an earlier document must not clear the flag that now belongs to a newer
  // batch.
  if (!in_flight_ || in_flight_epoch_ != epoch) return;
  in_flight_ = false;
  flush();
}

}  // namespace installer::shell
