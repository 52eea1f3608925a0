#pragma once
// Host -> page: drains the outbox into the page, one evaluation per batch.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bridge/outbox.hpp"
#include "platform/web_window.hpp"

namespace installer::shell {

class PagePump : public std::enable_shared_from_this<PagePump> {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // Called with each batch the page took without failure.
  using Taken = std::function<void(const std::vector<Json>& batch)>;

  // Makes the outbox wake the pump through `post` (onto the main loop); the pump lives as long as
  // the returned owner.
  static std::shared_ptr<PagePump> attach(Outbox& outbox, platform::WebWindow& window, Post post, Taken taken = {});
  ~PagePump();

  // Main thread. Sends what is queued, unless an evaluation is still running: at most one batch is
  // in flight, and the next one goes when it completes. Senders blocked on a full outbox therefore
  // wait for the page itself, which is the back-pressure. A batch sent to a document that has since
  // been replaced may never complete, so it holds back only batches of its own page load.
  void flush();

  // The window is gone: nothing is sent any more.
  void detach() { window_ = nullptr; }

 private:
  PagePump(Outbox& outbox, platform::WebWindow& window, Taken taken)
      : outbox_(outbox), window_(&window), taken_(std::move(taken)) {}
  void on_evaluated(std::uint64_t epoch, const std::optional<std::string>& failure, const std::vector<Json>& batch);

  Outbox& outbox_;
  platform::WebWindow* window_;
  Taken taken_;
  bool in_flight_ = false;
  std::uint64_t in_flight_epoch_ = 0;
};

}  // namespace installer::shell
