/*
 * Runs the host in its second role: it recognises the reporter's command line, then combines the
 * arguments with the clock, a system snapshot and the machine identifier into one report and sends
 * it.
 */
#include "crash/crash_reporter.hpp"

#include <chrono>
#include <cstring>
#include <string>

#include "core/debug_format.hpp"
#include "core/diagnostic.hpp"
#include "crash/crash_report.hpp"
#include "system/machine_uid.hpp"
#include "system/system_info_record.hpp"

namespace installer {

bool is_crash_reporter_call(int argc, char** argv) {
  return argc >= 2 && std::strcmp(argv[1], kCrashReportArgument) == 0;
}

int run_crash_reporter(int argc, char** argv) {
  // The executable, the switch, payload, location and description make five; any other count exits
  // with 2 before anything is printed or sent.
  if (argc != 5) return 2;
  const std::string description = argv[4];
  print_diagnostic("panic hook " + quoted(description));

  CrashFacts facts;
  facts.payload = argv[2];
  facts.location = argv[3];
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  facts.unix_seconds = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
  facts.system_info = system_info_json(take_system_snapshot());
  auto uid = read_machine_uid();
  facts.user_id = uid ? *uid : kPlaceholderMachineId;
  send_crash_report(crash_report_body(facts));
  return 0;
}

}  // namespace installer
