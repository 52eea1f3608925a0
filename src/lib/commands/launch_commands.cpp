#include "commands/launch_commands.hpp"

#include "core/debug_format.hpp"
#include "core/os_error.hpp"
#include "core/system_text.hpp"
#include "platform/programs.hpp"
#include "process/run_program.hpp"

namespace installer {
namespace {

// Tells the started product the language the user chose.
constexpr const char* kStartLanguageVariable = "START_LANG";

}  // namespace

CommandSpec mac_open_app_command(std::filesystem::path launcher, LineSink say, OpenRetry retry) {
  return {"mac_open_app",
          {{"path", ArgType::String}, {"lang", ArgType::String}},
          // The launcher may take seconds to start the product; the window must not freeze for it.
          Runs::Background,
          [launcher = std::move(launcher), say = std::move(say), retry = std::move(retry)](const Args& args) -> Result<Json> {
            const std::string& path = args.string("path");
            const std::string& lang = args.string("lang");
            const std::vector<std::string> launcher_args = {"-n", path, "--env",
                                                            std::string(kStartLanguageVariable) + "=" + lang};
            // Checked before anything is printed or run: cut at a NUL, the launcher would open
            // something else than was asked.
            if (!is_system_command(launcher.native(), launcher_args)) return fail(kNulByteText);
            say(lang + "-----" + path);
            const auto outcome = run_program(launcher, launcher_args, ChildOutput::Inherit);
            if (!outcome.started()) return fail(os_error_text(outcome.start_error));
            if (outcome.exit_code == 0) return Json(nullptr);
            auto failed = fail("open fail " + debug_optional(outcome.exit_code));
            if (!retries_in_process(retry)) return failed;
            // The answer stays the launcher's when the second try fails too; its reason is printed.
            if (auto opened = retry.open(path, {{kStartLanguageVariable, lang}}); !opened) {
              say("open in process err " + opened.error().text);
              return failed;
            }
            return Json(nullptr);
          }};
}

void add_launch_commands(CommandTable& table) {
  table.add(mac_open_app_command(platform::program_path(platform::Program::Open),
                                 [](const std::string& line) { print_diagnostic(line); }, system_open_retry()));
}

}  // namespace installer
