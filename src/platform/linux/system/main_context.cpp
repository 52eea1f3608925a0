/*
 * Queues a task as a GLib idle source that owns a heap copy of it.
 */
#include "linux/system/main_context.hpp"

#include <glib.h>

namespace installer::platform {

void post_to_main_context(std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Removing the source after one run also triggers the destroy callback, which frees the
        // task.
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace installer::platform
