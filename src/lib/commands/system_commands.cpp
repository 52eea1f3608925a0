#include "commands/system_commands.hpp"

#include "platform/user_folders.hpp"
#include "system/app_machine_code.hpp"
#include "system/machine_uid.hpp"
#include "system/system_info_record.hpp"

namespace installer {

void add_system_commands(CommandTable& table) {
  // Both run programs (the hardware report takes seconds on a Mac): off the main thread, so the
  // window answers clicks meanwhile.
  table.add({"get_system_info", {}, Runs::Background,
             [](const Args&) -> Result<Json> { return system_info_json(take_system_snapshot()); }});
  table.add({"machine_uid", {}, Runs::Background, [](const Args&) -> Result<Json> {
               auto uid = read_machine_uid();
               if (!uid) return uid.error();
               return Json(*uid);
             }});
  table.add({"get_app_machine_code", {}, Runs::MainThread, [](const Args&) -> Result<Json> {
               auto code = app_machine_code(platform::config_folder());
               return code ? Json(*code) : Json(nullptr);
             }});
}

}  // namespace installer
