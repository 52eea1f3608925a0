/*
 * Gets the hardware UUID by running ioreg and searching its captured output. The parsing is
 * separate from the running, so it works on any listing text.
 */
#include "system/machine_uid.hpp"

#include <algorithm>
#include <cctype>

#include "core/utf8.hpp"
#include "platform/programs.hpp"
#include "process/captured_program.hpp"
#include "system/text_lines.hpp"

namespace installer {

Result<std::string> machine_uid_from_registry(std::string_view listing) {
  // The lines are views into this string, so it must outlive the loop.
  const std::string text = utf8_lossy(listing);
  for (auto line : split_lines(text)) {
    if (line.find("IOPlatformUUID") == std::string_view::npos) continue;
    // The value follows the last equals sign; a line without one is used whole. The line
    // "IOPlatformUUID" = "AB12-CD" gives ab12-cd once spaces and quotes are stripped.
    const auto equals = line.rfind('=');
    std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
    constexpr std::string_view kStrip = " \t\n\v\f\r\"";
    const auto first = value.find_first_not_of(kStrip);
    value = first == std::string_view::npos ? std::string_view{}
                                            : value.substr(first, value.find_last_not_of(kStrip) - first + 1);
    std::string uid(value);
    // The unsigned char parameter matters: tolower is undefined for negative values.
    std::transform(uid.begin(), uid.end(), uid.begin(), [](unsigned char c) { return std::tolower(c); });
    return uid;
  }
  return fail("No matching IOPlatformUUID in `ioreg -rd1 -c IOPlatformExpertDevice` command.");
}

Result<std::string> read_machine_uid() {
  auto run = run_captured({platform::program_path(platform::Program::Ioreg), {"-rd1", "-c", "IOPlatformExpertDevice"},
                           std::nullopt});
  if (!run) return run.error();
  return machine_uid_from_registry(run->out);
}

}  // namespace installer
