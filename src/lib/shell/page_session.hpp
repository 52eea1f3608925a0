#pragma once
// The page in its window: the rules of the conversation between the host and its page, on top of
// whatever window the platform provides. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "bridge/dispatcher.hpp"
#include "bridge/outbox.hpp"
#include "platform/web_window.hpp"
#include "shell/page_pump.hpp"

namespace installer::shell {

// How the session reaches the event loop it runs in.
struct SessionLoop {
  PagePump::Post post;          // runs a task on the main loop later; from any thread
  std::function<void()> quit;   // ends the loop
  // Runs a task on the main loop once the time has passed (the pump's interval between batches, the
  // limit of a held close request).
  PagePump::PostAfter post_after;
};

// How long a user's close request that comes before the page has said whether it listens is held for
// it: the page's application starts some hundred milliseconds after its first frame (seconds on a
// loaded machine), and a page that never says must not keep the window from closing.
inline constexpr std::chrono::milliseconds kCloseHoldLimit{5000};

class PageSession final : public platform::WebWindowEvents {
 public:
  PageSession(Outbox& outbox, Dispatcher& dispatcher, SessionLoop loop)
      : outbox_(outbox), dispatcher_(dispatcher), loop_(std::move(loop)) {}
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  // Takes the window the platform built with this session as its events; then loads the start page
  // and shows the window.
  // `taken` sees each batch the page took (for the self-test).
  void start(platform::WebWindow& window, PagePump::Taken taken = {});

  // The window while it exists, for the facilities; null once it is gone.
  platform::WebWindow* window() const { return window_; }

  // Close requests: while the page listens (window.listen_close) it is sent the event
  // "close-requested" and decides; once it has said it does not, the window closes. A user's close
  // before a document has said either is held until it does (at most kCloseHoldLimit, then the
  // window closes), so that it meets the page's close policy instead of closing past it.
  void listen_close(bool listening);
  void request_close();
  // Destroys the window on the next loop turn (never from inside a web view callback).
  void destroy_soon();
  // Leaves the minimised state, shows the window and gives it the keyboard focus.
  void present();

  void on_page_message(std::string_view text, std::string_view origin) override;
  void on_page_committed() override;
  bool on_close_requested() override;
  void on_web_process_lost(Loss why) override;
  void on_window_destroyed() override;

 private:
  // True when the page was asked and decides; false when the window should close.
  bool page_decides_close();
  void hold_close();
  // The view's document is gone (replaced or lost with its process).
  void forget_document();

  enum class Listening { NotSaid, Yes, No };

  Outbox& outbox_;
  Dispatcher& dispatcher_;
  SessionLoop loop_;
  platform::WebWindow* window_ = nullptr;
  std::shared_ptr<PagePump> pump_;
  Listening listening_ = Listening::NotSaid;
  bool close_held_ = false;
  std::uint64_t close_holds_ = 0;  // numbers each hold, so that a late limit ends only its own
  int reloads_ = 0;
  bool fault_signals_reclaimed_ = false;
};

}  // namespace installer::shell
