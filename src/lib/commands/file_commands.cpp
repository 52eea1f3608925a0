#include "commands/file_commands.hpp"

#include "core/diagnostic.hpp"
#include "files/app_placement.hpp"
#include "files/file_digest.hpp"
#include "files/placed_code_check.hpp"
#include "platform/process_info.hpp"
#include "platform/user_folders.hpp"

namespace installer {

void add_file_commands(CommandTable& table) {
  table.add({"verify_file",
             {{"filepath", ArgType::String}, {"sha512", ArgType::String}},
             Runs::Background,
             [](const Args& args) -> Result<Json> {
               return Json(file_matches_sha512(args.string("filepath"), args.string("sha512")));
             }});
  table.add({"install_mac",
             {{"zipPath", ArgType::String}},
             Runs::Background,
             [](const Args& args) -> Result<Json> {
               const PlacementPlaces places{"/Applications", platform::home_folder(),
                                            extractor_beside(platform::executable_path())};
               auto accept = [hooks = system_code_signing()](const std::filesystem::path& bundle) {
                 return check_placed_code(bundle, hooks, print_diagnostic);
               };
               auto placed = place_application(args.string("zipPath"), places, accept);
               if (!placed) return placed.error();
               return Json(*placed);
             }});
}

}  // namespace installer
