#pragma once
// Dispatch of one call from the page: name lookup, permission, argument check, then the command on
// the main thread or on the task runtime. Every call is answered exactly once.

#include <functional>
#include <string>

#include "bridge/command_table.hpp"
#include "bridge/outbox.hpp"
#include "bridge/task_runtime.hpp"

namespace installer {

class Dispatcher {
 public:
  using Done = std::function<void(Result<Json>)>;

  Dispatcher(const CommandTable& table, TaskRuntime& runtime) : table_(table), runtime_(runtime) {}

  // Must be called on the main thread. `done` runs once, on the main thread for main-thread commands
  // and rejections, on a worker for background commands. The arguments are moved, never copied:
  // a copy walks the whole document recursively. `abandoned` tells long commands that the caller is
  // gone; none means never. `text_sender`, when given, takes the messages a command serialised itself.
  void dispatch(const std::string& name, Json args, ChannelSender sender, Done done, Abandoned abandoned = {},
                ChannelTextSender text_sender = {});

  // The page's form: answer and channel messages go through the outbox, tagged with the page load.
  // A call is abandoned once its page load is over, so a transfer of a replaced page stops instead
  // of writing on into files the new page uses.
  void dispatch_to_page(Outbox& outbox, const std::string& call_id, const std::string& name, Json args);

 private:
  const CommandTable& table_;
  TaskRuntime& runtime_;
};

// Rejection texts the page sees for names it may not call.
std::string not_found_text(const std::string& name);
std::string not_allowed_text(const std::string& name);

}  // namespace installer
