// invoke NAME [JSON-ARGS]
// Runs one host command through the command table the window uses. Prints one JSON line per channel
// message, {"channel": id, "message": …}, then the answer, {"ok": value} or {"error": "text"}.
// Exit status 0 when the command answered a value, 1 when it failed, 2 on a usage error.
// Channels are passed as {"__channel__": N}, as the page passes them.

#include <cstdio>
#include <future>
#include <iostream>
#include <mutex>

#include "bridge/call_json.hpp"
#include "bridge/command_table.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/task_runtime.hpp"
#include "commands/register.hpp"

using namespace installer;

namespace {

// Texts from the command line, a command or the file system may hold bytes that are not UTF-8 (an
// unknown command's name is echoed in its rejection); they are replaced, as the window's pump
// replaces them, rather than ending the harness.
void print_line(const Json& line) {
  std::fputs((line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n").c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: invoke NAME [JSON-ARGS]\n";
    return 2;
  }
  Json args = Json::object();
  if (argc == 3) {
    auto parsed = parse_call_json(argv[2], kMaxArgumentDepth);
    if (!parsed) {
      std::cerr << "invalid JSON arguments: " << parsed.error().text << "\n";
      return 2;
    }
    // Refused as the window refuses it: an answer, not a usage error.
    if (parsed->too_deep) {
      std::fputs((Json{{"error", too_deep_text(argv[1])}}.dump() + "\n").c_str(), stdout);
      return 1;
    }
    args = std::move(parsed->value);
  }
  CommandTable table;
  register_host_commands(table);
  TaskRuntime runtime;
  Dispatcher dispatcher(table, runtime);

  std::mutex out;
  std::promise<Result<Json>> answer;
  auto answered = answer.get_future();
  dispatcher.dispatch(
      argv[1], std::move(args),
      [&out](ChannelId channel, Json message) {
        Json line;
        line["channel"] = channel;
        line["message"] = std::move(message);
        std::lock_guard lock(out);
        print_line(line);
      },
      [&answer](Result<Json> result) { answer.set_value(std::move(result)); }, {},
      // Messages a command serialised itself go into the same line without a tree.
      [&out](ChannelId channel, std::string_view message) {
        std::string line = R"({"channel":)";
        append_json_number(line, channel);
        line += R"(,"message":)";
        line += message;
        line += "}\n";
        std::lock_guard lock(out);
        std::fputs(line.c_str(), stdout);
      });

  auto result = answered.get();
  Json line;
  if (result.ok())
    line["ok"] = result.value();
  else
    line["error"] = result.error().text;
  std::lock_guard lock(out);
  print_line(line);
  std::fflush(stdout);
  return result.ok() ? 0 : 1;
}
