#pragma once
// Runs an external program to its end, the way the host runs the launcher and the volume detacher.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace installer {

enum class ChildOutput { Inherit, Discard };

struct ProgramOutcome {
  int start_error = 0;           // errno when the program could not be started, else 0
  std::optional<int> exit_code;  // the exit status; nothing when a signal ended the program

  bool started() const { return start_error == 0; }
  bool succeeded() const { return started() && exit_code == 0; }
};

// Starts `program` with `args` (not counting the program itself) and the host's environment, and
// waits for it to end. Standard input is inherited with the output streams, or is /dev/null too
// when they are discarded.
ProgramOutcome run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                           ChildOutput output);

}  // namespace installer
