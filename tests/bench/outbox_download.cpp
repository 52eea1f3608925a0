// bench_outbox_download URL FILE
// Runs one `download` the way the window does: dispatched to the page through the Outbox, whose
// batches a pump drains on this thread and serializes to the text handed to the web view (then
// dropped). Prints the number of progress messages and the answer; exit status 0 on success.

#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "bridge/dispatcher.hpp"
#include "commands/register.hpp"

using namespace installer;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_outbox_download URL FILE\n");
    return 2;
  }
  CommandTable table;
  register_host_commands(table);
  TaskRuntime runtime;
  Dispatcher dispatcher(table, runtime);
  Outbox outbox;

  std::mutex mutex;
  std::condition_variable woken;
  bool pending = false;
  outbox.set_wake([&] {
    std::lock_guard lock(mutex);
    pending = true;
    woken.notify_one();
  });

  const Json args = {{"url", argv[1]}, {"filePath", argv[2]}, {"headers", Json::object()},
                     {"onProgress", {{"__channel__", 1}}}};
  dispatcher.dispatch_to_page(outbox, "bench", "download", args);

  std::size_t messages = 0, text_bytes = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex);
      woken.wait(lock, [&] { return pending; });
      pending = false;
    }
    auto batch = outbox.drain();
    for (const auto& item : batch) {
      if (item["kind"] != "answer") {
        ++messages;
        continue;
      }
      text_bytes += Json(batch).dump(-1, ' ', false, Json::error_handler_t::replace).size();
      std::printf("messages: %zu\nbatch text bytes: %zu\nanswer: %s\n", messages, text_bytes, item.dump().c_str());
      return item["ok"] == true ? 0 : 1;
    }
    text_bytes += Json(std::move(batch)).dump(-1, ' ', false, Json::error_handler_t::replace).size();
  }
}
