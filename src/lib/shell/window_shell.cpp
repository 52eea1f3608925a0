#include "shell/window_shell.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bridge/dispatcher.hpp"
#include "bridge/task_runtime.hpp"
#include "crash/crash_hook.hpp"
#include "page/page_contract.hpp"
#include "platform/web_window.hpp"
#include "shell/facilities/facility.hpp"
#include "shell/launch_options.hpp"
#include "shell/page_files.hpp"
#include "shell/page_origin.hpp"
#include "shell/page_session.hpp"
#include "shell/self_test.hpp"

namespace installer::shell {
namespace {

// The session while the event loop runs; only touched on the main thread.
PageSession* g_session = nullptr;

platform::WebWindowSetup window_setup() {
  platform::WebWindowSetup setup;
  setup.startup_script = page::kStartupScript;
  setup.message_handler = page::kMessageHandler;
  setup.page_scheme = page::kScheme;
  setup.serve_page_file = serve_page_file;
  setup.may_navigate = may_navigate;
  setup.automation = started_for_automation();
  setup.background_rgb = page::kBackgroundRgb;
  return setup;
}

}  // namespace

void run_window_shell(CommandTable& table) {
  // Without a display there is no application to run: a failure of the host itself, reported.
  if (!platform::start_toolkit()) panic("running the application failed: cannot open the display");

  Outbox outbox;
  // Each worker gets the crash hook's own signal stack, so a stack overflow there is reported too.
  TaskRuntime runtime(prepare_thread_for_crash_reports);
  Dispatcher dispatcher(table, runtime);
  PageSession session(outbox, dispatcher, {platform::post_to_main_loop, platform::quit_loop, platform::post_to_main_loop_after});

  std::optional<SelfTest> self_test;
  PagePump::Taken taken;
  if (started_for_self_test()) {
    self_test.emplace(platform::quit_loop);
    self_test->start_clock(kSelfTestLimit);
    taken = [&self_test](const OutboxBatch& batch) { self_test->delivered(batch.has_answer); };
  }

  auto window = platform::open_web_window(window_setup(), session);
  register_shell_facilities(table, session, outbox);
  session.start(*window, std::move(taken));
  g_session = &session;
  platform::run_loop();
  g_session = nullptr;
  // The process ends with its window. Background calls still running (a download, a request to a
  // server that never answers) are abandoned, not waited for: their answers have nowhere to go, and
  // waiting would keep a process without a window alive, holding the single-instance name.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

void present_main_window() {
  platform::post_to_main_loop([] {
    if (g_session) g_session->present();
  });
}

}  // namespace installer::shell
