// Which thread the host's commands run on, as the window meets them through the command table.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "bridge/dispatcher.hpp"
#include "commands/register.hpp"

using namespace installer;

// Commands that run outside programs (the hardware report takes seconds on a Mac, the launcher until
// the product has started) must leave the dispatching thread, the window's main thread, at once: the
// window would ignore every click meanwhile. Their answers stay what they were.
TEST(CommandThreads, CommandsThatRunProgramsAnswerOffTheDispatchingThread) {
  CommandTable table;
  register_host_commands(table);
  TaskRuntime runtime(1);
  Dispatcher dispatcher(table, runtime);
  struct Case {
    const char* name;
    Json args;
  };
  const Case cases[] = {
      {"get_system_info", Json::object()},
      {"machine_uid", Json::object()},
      // The launcher does not exist here; the answer is its start failure, still off the main thread.
      {"mac_open_app", {{"path", "/nowhere/Lumora Melodrift.app"}, {"lang", "en"}}},
  };
  for (const auto& c : cases) {
    std::promise<std::pair<std::thread::id, Result<Json>>> done;
    auto answer = done.get_future();
    dispatcher.dispatch(c.name, c.args, [](ChannelId, Json) {},
                        [&done](Result<Json> r) { done.set_value({std::this_thread::get_id(), std::move(r)}); });
    auto [thread, result] = answer.get();
    EXPECT_NE(thread, std::this_thread::get_id()) << c.name;
    if (std::string(c.name) == "get_system_info") {
      ASSERT_TRUE(result.ok());
      EXPECT_TRUE(result.value().contains("disks"));
    }
  }
}
