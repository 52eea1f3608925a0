#include "page_pump.hpp"

#include <cstdio>

#include "glib_owner.hpp"
#include "main_loop.hpp"
#include "page/page_contract.hpp"

namespace installer::platform {

PagePump::PagePump(Outbox& outbox, WebKitWebView* view, Taken taken)
    : outbox_(outbox), view_(view), taken_(std::move(taken)) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

PagePump::~PagePump() {
  outbox_.set_wake({});
  if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

std::shared_ptr<PagePump> PagePump::attach(Outbox& outbox, WebKitWebView* view, Taken taken) {
  std::shared_ptr<PagePump> pump(new PagePump(outbox, view, std::move(taken)));
  std::weak_ptr<PagePump> weak = pump;
  outbox.set_wake([weak] {
    defer_to_main_loop([weak] {
      if (auto alive = weak.lock()) alive->flush();
    });
  });
  return pump;
}

// What the completion of one evaluation needs to find its pump and its batch.
struct PagePump::Sent {
  std::weak_ptr<PagePump> pump;
  std::uint64_t epoch;
  std::vector<Json> batch;  // kept only for someone who watches what the page takes
};

void PagePump::flush() {
  if (!view_) return;
  const auto epoch = outbox_.epoch();
  if (in_flight_ && in_flight_epoch_ == epoch) return;
  auto batch = outbox_.drain();
  if (batch.empty()) return;
  auto* sent = new Sent{weak_from_this(), epoch, taken_ ? batch : std::vector<Json>()};
  // Strings from commands may carry bytes that are not UTF-8 (file names); replace them rather than
  // lose the batch.
  const auto text = Json(std::move(batch)).dump(-1, ' ', false, Json::error_handler_t::replace);
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  g_variant_dict_insert_value(&dict, page::kReceiveArgument, g_variant_new_string(text.c_str()));
  // The web view takes the arguments without sinking their floating reference, so a batch left
  // floating would never be freed: the memory of every batch sent would stay with the process.
  GVariantOwner arguments(g_variant_ref_sink(g_variant_dict_end(&dict)));
  in_flight_ = true;
  in_flight_epoch_ = epoch;
  webkit_web_view_call_async_javascript_function(view_, page::kReceiveBody, -1, arguments.get(), nullptr, nullptr,
                                                 nullptr, on_evaluated, sent);
}

void PagePump::on_evaluated(GObject* view, GAsyncResult* result, gpointer sent_data) {
  std::unique_ptr<Sent> sent(static_cast<Sent*>(sent_data));
  GError* raw_error = nullptr;
  GObjectOwner<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
  GErrorOwner error(raw_error);
  if (error && !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
    std::fprintf(stderr, "page did not take a batch: %s\n", error->message);
  auto pump = sent->pump.lock();
  if (pump && !error && pump->taken_) pump->taken_(sent->batch);
  if (!pump || !pump->in_flight_ || pump->in_flight_epoch_ != sent->epoch) return;
  pump->in_flight_ = false;
  pump->flush();
}

}  // namespace installer::platform
