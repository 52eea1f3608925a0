/*
 * Maps each program to a path: the shell to its fixed system location, the others to the layer
 * folder derived from the running executable.
 */
#include "platform/programs.hpp"

#include "platform/process_info.hpp"

namespace installer::platform {

namespace fs = std::filesystem;

// The layers live in the bundle: <bundle>/Contents/Resources/bin, beside Contents/MacOS.
std::optional<fs::path> layer_folder() {
  const auto executable = executable_path();
  if (!executable) return std::nullopt;
  // /x/Contents/MacOS/app loses two components and becomes /x/Contents/Resources/bin.
  return executable->parent_path().parent_path() / "Resources" / "bin";
}

fs::path program_path(Program program) {
  const char* name = nullptr;
  switch (program) {
    case Program::Sh: return "/bin/sh";
    case Program::Open: name = "open"; break;
    case Program::Hdiutil: name = "hdiutil"; break;
    case Program::Ioreg: name = "ioreg"; break;
  }
  const auto folder = layer_folder();
  // Without a known executable path the bare name is the answer.
  return folder ? *folder / name : fs::path(name);
}

}  // namespace installer::platform
