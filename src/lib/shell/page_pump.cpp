#include "shell/page_pump.hpp"

#include <cstdio>

#include "page/page_contract.hpp"

namespace installer::shell {

std::shared_ptr<PagePump> PagePump::attach(Outbox& outbox, platform::WebWindow& window, Post post, Taken taken) {
  std::shared_ptr<PagePump> pump(new PagePump(outbox, window, std::move(taken)));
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
  if (in_flight_ && in_flight_epoch_ == epoch) return;
  auto batch = outbox_.drain();
  if (batch.empty()) return;
  // Kept only for someone who watches what the page takes.
  auto kept = taken_ ? batch : std::vector<Json>();
  // Strings from commands may carry bytes that are not UTF-8 (file names); replace them rather than
  // lose the batch.
  auto text = Json(std::move(batch)).dump(-1, ' ', false, Json::error_handler_t::replace);
  in_flight_ = true;
  in_flight_epoch_ = epoch;
  window_->evaluate(page::kReceiveBody, page::kReceiveArgument, std::move(text),
                    [weak = weak_from_this(), epoch, kept = std::move(kept)](std::optional<std::string> failure) {
                      if (auto pump = weak.lock()) pump->on_evaluated(epoch, failure, kept);
                    });
}

void PagePump::on_evaluated(std::uint64_t epoch, const std::optional<std::string>& failure,
                            const std::vector<Json>& batch) {
  if (failure) std::fprintf(stderr, "page did not take a batch: %s\n", failure->c_str());
  if (!failure && taken_) taken_(batch);
  if (!in_flight_ || in_flight_epoch_ != epoch) return;
  in_flight_ = false;
  flush();
}

}  // namespace installer::shell
