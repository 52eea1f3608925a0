/*
 * Runs the detach command and reports a failure through the line sink, either in the caller's
 * thread or after a pause on a detached one. Neither way returns a result.
 */
#include "relaunch/detach.hpp"

#include <chrono>
#include <thread>

#include "core/error_debug.hpp"
#include "core/sized_stack_thread.hpp"
#include "process/run_program.hpp"

namespace installer {

namespace {
constexpr auto kDetachDelay = std::chrono::seconds(2);
}

void detach_volume(const std::string& volume, const std::filesystem::path& hdiutil, const LineSink& say) {
  const auto outcome = run_program(hdiutil, {"detach", volume}, ChildOutput::Discard);
  if (!outcome.started())
    say("detach fail " + debug_os_error(outcome.start_error));
  else if (outcome.exit_code != 0)
    say("detach fail " + debug_custom_error("non-zero exit status for detach"));
}

void start_detach_thread(std::string volume, std::filesystem::path hdiutil, LineSink say) {
  // The lambda owns its three values because the thread outlives this call.
  SizedStackThread([volume = std::move(volume), hdiutil = std::move(hdiutil), say = std::move(say)] {
    std::this_thread::sleep_for(kDetachDelay);
    detach_volume(volume, hdiutil, say);
  }).detach();
}

}  // namespace installer
