#pragma once
// A page session on a fake window, for tests of what the core makes the window do and what it
// answers the page: calls go in as the page's messages, answers come out as the batches it is sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "shell/page_session.hpp"

namespace installer::testing {

inline constexpr const char* kPageUrl = "app://localhost/index.html";

// Records what the session makes the window do, as one line of words.
class FakeWindow final : public platform::WebWindow {
 public:
  explicit FakeWindow(platform::WebWindowEvents& events) : events_(events) {}

  std::string trace;
  std::vector<std::string> batches;     // every batch sent, as the page receives it
  std::vector<EvaluationDone> pending;  // evaluations sent and not yet completed, oldest first
  platform::WindowState snapshot;       // what state() answers
  std::vector<platform::MessageDialog> dialogs;  // every dialog shown
  bool dialog_answer = true;                     // what each dialog answers

  void load(const std::string& url) override { note(url == kPageUrl ? "load" : "load:" + url); }
  void evaluate(const std::string&, const std::string& parameter, std::string argument, EvaluationDone done) override {
    ASSERT_EQ(parameter, "batch");
    std::string items;
    for (const auto& item : Json::parse(argument))
      items += (items.empty() ? "" : ",") + (item["kind"] == "event"     ? item["event"].get<std::string>()
                                             : item["kind"] == "message" ? std::string("message")
                                                                         : item["id"].get<std::string>());
    note("send[" + items + "]");
    batches.push_back(std::move(argument));
    pending.push_back(std::move(done));
  }
  void show() override { note("show"); }
  void hide() override { note("hide"); }
  void focus() override { note("focus"); }
  void unminimize() override { note("unminimize"); }
  void toggle_maximize() override { note("toggle_maximize"); }
  platform::WindowState state() const override { return snapshot; }
  void start_dragging() override { note("drag"); }
  void destroy() override {
    note("destroy");
    events_.on_window_destroyed();
  }
  bool message_dialog(const platform::MessageDialog& dialog) override {
    dialogs.push_back(dialog);
    return dialog_answer;
  }
  void note(const std::string& word) { trace += (trace.empty() ? "" : " ") + word; }

 private:
  platform::WebWindowEvents& events_;
};

// The session started on a fake window; the main loop turns only when the test says so.
struct SessionHarness {
  CommandTable table;
  TaskRuntime runtime{1};
  Dispatcher dispatcher{table, runtime};
  Outbox outbox;
  std::mutex posted_mutex;  // background commands post too (the outbox wakes the pump)
  std::deque<std::function<void()>> posted;
  // Tasks posted to run once a time has passed. The harness's clock moves a tick with every such post,
  // so that what was posted earlier is older, and jumps only when expire() says time has passed.
  struct Delayed {
    std::chrono::milliseconds due;
    std::function<void()> task;
  };
  std::chrono::milliseconds now{0};
  std::deque<Delayed> delayed;  // in the order posted
  shell::PageSession session{outbox, dispatcher,
                             {[this](std::function<void()> task) {
                                std::lock_guard lock(posted_mutex);
                                posted.push_back(std::move(task));
                              },
                              [this] { window.note("quit"); },
                              [this](std::chrono::milliseconds delay, std::function<void()> task) {
                                now += std::chrono::milliseconds(1);
                                delayed.push_back({now + delay, std::move(task)});
                              }}};
  FakeWindow window{session};

  SessionHarness() { session.start(window); }

  // One main-loop turn: everything posted so far runs.
  void turn() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(posted_mutex);
      tasks.swap(posted);
    }
    for (; !tasks.empty(); tasks.pop_front()) tasks.front()();
  }

  // Time passes until the oldest task posted for later is due: it runs, after every task due sooner
  // (a batch interval posted after a held close's limit is due long before it).
  void expire() {
    if (delayed.empty()) return;
    now = std::max(now, delayed.front().due);
    while (true) {
      auto next = std::min_element(delayed.begin(), delayed.end(),
                                   [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
      if (next == delayed.end() || next->due > now) return;
      auto task = std::move(next->task);
      delayed.erase(next);
      task();
    }
  }

  // The page calls `cmd` and takes the answer: {"ok": …, "value"/"error": …}.
  Json call(const std::string& cmd, const Json& args = Json::object()) {
    session.on_page_message(Json{{"id", "c"}, {"cmd", cmd}, {"args", args}}.dump(), kPageUrl);
    turn();
    if (window.batches.empty()) return nullptr;
    auto answer = Json::parse(window.batches.back()).at(0);
    window.batches.clear();
    for (auto& done : std::exchange(window.pending, {})) done(std::nullopt);
    answer.erase("kind");
    answer.erase("id");
    return answer;
  }
};

}  // namespace installer::testing
