#include <gtk/gtk.h>

#include "linux/system/main_context.hpp"
#include "platform/web_window.hpp"

namespace installer::platform {

void run_loop() { gtk_main(); }

void quit_loop() { gtk_main_quit(); }

void post_to_main_loop(std::function<void()> task) { post_to_main_context(std::move(task)); }

void post_to_main_loop_after(std::chrono::milliseconds delay, std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace installer::platform
