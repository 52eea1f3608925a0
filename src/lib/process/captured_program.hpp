#pragma once
// Runs an outside program to its end with standard input, output and error on pipes, and hands back
// everything it wrote. Used where the host needs a program's answer (the extractor, the hardware
// report, the machine identity).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace installer {

struct CapturedRun {
  int exit_code = 0;  // -1 when the program was ended by a signal
  std::string out;
  std::string err;
};

struct ProgramCall {
  std::filesystem::path program;
  std::vector<std::string> args;  // without the program itself
  // When set, a folder put first on the child's PATH.
  std::optional<std::filesystem::path> path_prefix;
};

// Fails with the operating system's text when the program cannot be started (missing, not
// executable). The child's standard input is a pipe closed at once, so a prompt reads end of file.
Result<CapturedRun> run_captured(const ProgramCall& call);

// The output as lines joined back with a line feed after each, the form the host reports program
// output in: a last line without its line feed gets one, a carriage return before a line feed goes.
std::string joined_lines(const std::string& output);

}  // namespace installer
