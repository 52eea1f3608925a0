#include "commands/file_commands.hpp"

#include "files/app_placement.hpp"
#include "files/file_digest.hpp"
#include "platform/process_info.hpp"
#include "platform/user_folders.hpp"

namespace installer {

void add_file_commands(CommandTable& table, UserActivityStarter start) {
  table.add({"verify_file",
             {{"filepath", ArgType::String}, {"sha512", ArgType::String}},
             Runs::Background,
             holding_user_activity(kVerifyActivity, [](const Args& args) -> Result<Json> {
               return Json(file_matches_sha512(args.string("filepath"), args.string("sha512")));
             }, start)});
  table.add({"install_mac",
             {{"zipPath", ArgType::String}},
             Runs::Background,
             holding_user_activity(kPlacementActivity, [](const Args& args) -> Result<Json> {
               const PlacementPlaces places{"/Applications", platform::home_folder(),
                                            extractor_beside(platform::executable_path())};
               auto placed = place_application(args.string("zipPath"), places);
               if (!placed) return placed.error();
               return Json(*placed);
             }, start)});
}

}  // namespace installer
