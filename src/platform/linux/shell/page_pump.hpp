#pragma once
// Host -> page: drains the outbox into the page, one script evaluation per batch.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bridge/outbox.hpp"

namespace installer::platform {

class PagePump : public std::enable_shared_from_this<PagePump> {
 public:
  // Called with each batch the page took without failure.
  using Taken = std::function<void(const std::vector<Json>& batch)>;

  // Makes the outbox wake the pump; the pump lives as long as the returned owner.
  static std::shared_ptr<PagePump> attach(Outbox& outbox, WebKitWebView* view, Taken taken = {});
  ~PagePump();

  // Main thread. Sends what is queued, unless an evaluation is still running: at most one batch is
  // in flight, and the next one goes when it completes. Senders blocked on a full outbox therefore
  // wait for the page itself, which is the back-pressure. A batch sent to a document that has since
  // been replaced may never complete, so it holds back only batches of its own page load.
  void flush();

 private:
  PagePump(Outbox& outbox, WebKitWebView* view, Taken taken);
  struct Sent;
  static void on_evaluated(GObject* view, GAsyncResult* result, gpointer sent);

  Outbox& outbox_;
  WebKitWebView* view_;
  Taken taken_;
  bool in_flight_ = false;
  std::uint64_t in_flight_epoch_ = 0;
};

}  // namespace installer::platform
