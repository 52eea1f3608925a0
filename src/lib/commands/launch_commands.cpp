#include "commands/launch_commands.hpp"

#include "core/debug_format.hpp"
#include "core/os_error.hpp"
#include "platform/programs.hpp"
#include "process/run_program.hpp"

namespace installer {

CommandSpec mac_open_app_command(std::filesystem::path launcher, LineSink say) {
  return {"mac_open_app",
          {{"path", ArgType::String}, {"lang", ArgType::String}},
          Runs::MainThread,
          [launcher = std::move(launcher), say = std::move(say)](const Args& args) -> Result<Json> {
            const std::string& path = args.string("path");
            const std::string& lang = args.string("lang");
            say(lang + "-----" + path);
            const auto outcome = run_program(launcher, {"-n", path, "--env", "START_LANG=" + lang}, ChildOutput::Inherit);
            if (!outcome.started()) return fail(os_error_text(outcome.start_error));
            if (outcome.exit_code != 0) return fail("open fail " + debug_optional(outcome.exit_code));
            return Json(nullptr);
          }};
}

void add_launch_commands(CommandTable& table) {
  table.add(mac_open_app_command(platform::program_path(platform::Program::Open),
                                 [](const std::string& line) { print_diagnostic(line); }));
}

}  // namespace installer
