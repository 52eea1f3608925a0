#include "run.hpp"

#include <cstdlib>
#include <filesystem>

#include "commands/register.hpp"
#include "core/diagnostic.hpp"
#include "crash/crash_hook.hpp"
#include "identity.hpp"
#include "platform/activation.hpp"
#include "platform/process_info.hpp"
#include "platform/programs.hpp"
#include "platform/single_instance.hpp"
#include "platform/system_info_source.hpp"
#include "platform/temp_dir.hpp"
#include "platform/version_warning.hpp"
#include "relaunch/detach.hpp"
#include "relaunch/relaunch.hpp"
#include "relaunch/start_role.hpp"
#include "shell/window_shell.hpp"
#include "version_gate/version_rule.hpp"

namespace installer {
namespace {

void say(const std::string& line) { print_diagnostic(line); }

std::optional<std::string> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

SecondStart this_start() {
  std::error_code error;
  const auto folder = std::filesystem::current_path(error);
  return {platform::command_line_arguments(), error ? std::string() : folder.string()};
}

// True when the copy on the disk image has handed over to its temporary copy and may end.
bool relaunched_elsewhere(const StartRole& role) {
  if (const auto* copy = std::get_if<VolumeCopy>(&role))
    return relaunch_from_volume(*copy, {platform::user_temp_dir(), platform::program_path(platform::Program::Open), say,
                                        system_open_retry()});
  if (const auto* relaunched = std::get_if<RelaunchedCopy>(&role)) {
    say("detach volume " + relaunched->volume);
    start_detach_thread(relaunched->volume, platform::program_path(platform::Program::Hdiutil), say);
  }
  return false;
}

}  // namespace

int run() {
  const StartRole role = decide_role(platform::executable_path(), environment_value(kDetachVolumeVariable), say);
  if (relaunched_elsewhere(role)) return EXIT_SUCCESS;

  if (version_needs_warning(platform::os_version()) &&
      platform::show_version_warning() == platform::VersionWarningChoice::Quit)
    return EXIT_SUCCESS;

  install_crash_hook();

  // Held until the window closes; the volume copy never gets here when its relaunch works, so the
  // relaunched copy is the one that answers later starts.
  // A second start lets the running copy take the activation its window asks for (macOS 14 and later).
  auto instance = platform::claim_single_instance(identity::kIdentifier, this_start(),
                                                  [](const SecondStart&) { shell::present_main_window(); },
                                                  platform::yield_activation_to);
  if (instance.kind == platform::InstanceClaim::Kind::HandedOver) return EXIT_SUCCESS;

  CommandTable table;
  register_host_commands(table);
  shell::run_window_shell(table);
}

}  // namespace installer
