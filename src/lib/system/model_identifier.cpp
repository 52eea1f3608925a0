/*
 * Runs the hardware report through the shell and picks the model identifier out of its text,
 * falling back to a fixed word instead of reporting an error.
 */
#include "system/model_identifier.hpp"

#include "core/utf8.hpp"
#include "platform/programs.hpp"
#include "process/captured_program.hpp"
#include "system/text_lines.hpp"

namespace installer {
namespace {
constexpr const char* kUnknown = "unknown";
constexpr const char* kHardwareReport = "system_profiler SPHardwareDataType SPSecureElementDataType";
}  // namespace

std::string model_identifier_from_report(std::string_view report) {
  if (!is_valid_utf8(report)) return kUnknown;
  for (auto line : split_lines(report)) {
    if (line.find("Model Identifier") == std::string_view::npos) continue;
    const auto colon = line.find(':');
    // The first line with the label decides; later lines are not tried.
    if (colon == std::string_view::npos) return kUnknown;
    std::string_view second = line.substr(colon + 1);
    // Keeps only the text between the first and second colon, or up to the line's end when there
    // is no second. "Model Identifier: Mac14,2" gives "Mac14,2" after trimming.
    second = second.substr(0, second.find(':'));
    return std::string(trim_space(second));
  }
  return kUnknown;
}

std::string read_model_identifier() {
  // The shell finds system_profiler on PATH; on Linux our layer of that name answers it.
  auto run = run_captured({platform::program_path(platform::Program::Sh), {"-c", kHardwareReport},
                           platform::layer_folder()});
  if (!run) return kUnknown;
  return model_identifier_from_report(run->out);
}

}  // namespace installer
