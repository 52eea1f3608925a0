#include "shell/page_session.hpp"

#include <cstdio>
#include <variant>

#include "crash/crash_hook.hpp"
#include "page/page_contract.hpp"
#include "shell/page_call.hpp"
#include "shell/page_origin.hpp"

namespace installer::shell {
namespace {

// Emitted to the page on a close request while it listens (frontend/bridge/facilities.ts).
constexpr const char* kCloseRequestedEvent = "close-requested";
// A page that brings its web process down every time must not keep the installer reloading.
constexpr int kMaxReloads = 3;

}  // namespace

void PageSession::start(platform::WebWindow& window, PagePump::Taken taken) {
  window_ = &window;
  pump_ = PagePump::attach(outbox_, window, loop_.post, std::move(taken), loop_.post_after);
  window.load(page::kStartUrl);
  window.show();
}

bool PageSession::page_decides_close() {
  if (listening_ != Listening::Yes) return false;
  outbox_.event(kCloseRequestedEvent, nullptr);
  return true;
}

void PageSession::listen_close(bool listening) {
  listening_ = listening ? Listening::Yes : Listening::No;
  if (!close_held_) return;
  close_held_ = false;
  // The held request now goes where it would have gone had the page said so in time.
  if (!page_decides_close()) destroy_soon();
}

void PageSession::hold_close() {
  if (close_held_) return;
  close_held_ = true;
  const auto hold = ++close_holds_;
  loop_.post_after(kCloseHoldLimit, [this, hold] {
    if (!close_held_ || hold != close_holds_) return;
    close_held_ = false;
    std::fprintf(stderr, "the page did not take the close request in time; closing the window\n");
    if (window_) window_->destroy();
  });
}

// The page's own request: it runs, so it has had its chance to listen.
void PageSession::request_close() {
  if (window_ && !page_decides_close()) destroy_soon();
}

bool PageSession::on_close_requested() {
  if (listening_ == Listening::NotSaid) {
    hold_close();
    return false;
  }
  return !page_decides_close();
}

void PageSession::destroy_soon() {
  loop_.post([this] {
    if (window_) window_->destroy();
  });
}

void PageSession::present() {
  if (!window_) return;
  window_->unminimize();
  window_->show();
  window_->focus();
}

void PageSession::on_page_message(std::string_view text, std::string_view origin) {
  // The web engine's JavaScript library starts in this process with the page's first message, and
  // puts its own fault handlers in front of the crash hook's.
  if (!fault_signals_reclaimed_) {
    reclaim_fault_signals();
    fault_signals_reclaimed_ = true;
  }
  // Only the embedded page may call; navigation elsewhere is refused, this keeps it that way for
  // anything that slips past.
  if (!window_ || !is_page_origin(origin)) return;
  auto message = read_page_message(text);
  if (auto* call = std::get_if<PageCall>(&message)) {
    dispatcher_.dispatch_to_page(outbox_, call->id, call->command, std::move(call->args));
  } else if (auto* refused = std::get_if<RefusedCall>(&message)) {
    outbox_.answer(outbox_.epoch(), refused->id, fail(refused->reason));
  } else {
    std::fprintf(stderr, "ignored a malformed call from the page\n");
  }
}

void PageSession::on_page_committed() {
  // A new document: it has not said whether it listens for close requests. A close request held for
  // the old one stays held for this one.
  forget_document();
}

void PageSession::forget_document() {
  // What was queued for the old document is void, and the next one has not said whether it listens
  // for close requests.
  outbox_.new_page();
  listening_ = Listening::NotSaid;
}

void PageSession::on_web_process_lost(Loss why) {
  if (!window_) return;
  // The document died with its process. Nothing queued for it, and no close request, may go to the
  // document loaded next before that one has its bridge and says whether it listens.
  forget_document();
  const char* what = why == Loss::ExceededMemory ? "exceeded its memory limit" : "crashed";
  if (reloads_ >= kMaxReloads) {
    std::fprintf(stderr, "the page's web process %s again; not reloading it any more\n", what);
    return;
  }
  ++reloads_;
  std::fprintf(stderr, "the page's web process %s; loading the page again\n", what);
  window_->load(page::kStartUrl);
}

void PageSession::on_window_destroyed() {
  window_ = nullptr;
  if (pump_) pump_->detach();
  outbox_.close();
  loop_.quit();
}

}  // namespace installer::shell
