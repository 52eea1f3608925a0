#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "automation.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/task_runtime.hpp"
#include "crash/crash_hook.hpp"
#include "facility.hpp"
#include "glib_owner.hpp"
#include "launch_options.hpp"
#include "main_loop.hpp"
#include "navigation_policy.hpp"
#include "page/page_contract.hpp"
#include "page_messages.hpp"
#include "page_pump.hpp"
#include "platform/process_info.hpp"
#include "platform/shell.hpp"
#include "shell/self_test.hpp"
#include "shell_window.hpp"
#include "toolkit.hpp"
#include "web_context.hpp"
#include "web_process_recovery.hpp"

namespace installer::platform {
namespace {

// The window while the event loop runs; only touched on the main thread.
ShellWindow* g_main_window = nullptr;

GObjectOwner<WebKitUserContentManager> page_content() {
  GObjectOwner<WebKitUserContentManager> content(webkit_user_content_manager_new());
  WebKitUserScript* script =
      webkit_user_script_new(page::kStartupScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  webkit_user_script_unref(script);
  return content;
}

WebKitWebView* create_view(WebKitWebContext* context, WebKitUserContentManager* content, bool automation) {
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                      "is-controlled-by-automation", automation, nullptr));
}

}  // namespace

void run_window_shell(CommandTable& table) {
  // Without a display there is no application to run: a failure of the host itself, reported.
  if (!start_toolkit()) panic("running the application failed: cannot open the display");
  const bool automation = started_for_automation();

  Outbox outbox;
  TaskRuntime runtime;
  Dispatcher dispatcher(table, runtime);

  auto context = create_web_context(automation);
  auto content = page_content();
  ShellWindow window(create_view(context.get(), content.get(), automation), outbox);
  restrict_navigation(window.view());
  recover_from_web_process_crashes(window.view());
  if (automation) serve_automation(context.get(), window);

  register_window_facilities(table, window);
  register_dialog_facility(table, window);
  register_opener_facility(table);
  register_path_facilities(table);
  register_app_facilities(table);
  register_clipboard_facility(table);

  std::optional<shell::SelfTest> self_test;
  if (shell::self_test_requested(command_line_arguments())) {
    self_test.emplace([] { gtk_main_quit(); });
    self_test->start_clock(shell::kSelfTestLimit);
  }
  PagePump::Taken taken;
  if (self_test) taken = [&self_test](const std::vector<Json>& batch) { self_test->delivered(batch); };
  auto pump = PagePump::attach(outbox, window.view(), std::move(taken));
  PageMessages messages(window.view(), dispatcher, outbox);

  webkit_web_view_load_uri(window.view(), page::kStartUrl);
  gtk_widget_show_all(GTK_WIDGET(window.window()));
  g_main_window = &window;
  gtk_main();
  g_main_window = nullptr;
  // The process ends with its window. Background calls still running (a download, a request to a
  // server that never answers) are abandoned, not waited for: their answers have nowhere to go, and
  // waiting would keep a process without a window alive, holding the single-instance name.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

void present_main_window() {
  defer_to_main_loop([] {
    if (g_main_window) g_main_window->present();
  });
}

}  // namespace installer::platform
