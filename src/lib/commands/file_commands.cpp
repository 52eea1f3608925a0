/*
 * Adds two background commands to the table, one checking an archive and one placing the
 * application from a zip. Each lambda reads its named arguments, calls the function that does the
 * work, and answers with that function's error or with its value as JSON.
 */
#include "commands/file_commands.hpp"

#include "core/diagnostic.hpp"
#include "files/app_placement.hpp"
#include "files/placed_code_check.hpp"
#include "files/release_check.hpp"
#include "platform/process_info.hpp"
#include "platform/user_folders.hpp"

namespace installer {

void add_file_commands(CommandTable& table, UserActivityStarter start) {
  table.add({"verify_file",
             {{"filepath", ArgType::String}, {"sha512", ArgType::String}, {"signature", ArgType::OptionalString}},
             Runs::Background,
             holding_user_activity(kVerifyActivity, [keys = configured_release_keys()](const Args& args) -> Result<Json> {
               // The keys are read once, at registration, and captured, so later calls check
               // against that same set.
               auto verified = verify_release_archive(args.string("filepath"), args.string("sha512"),
                                                      args.optional_string("signature"), keys);
               if (!verified) return verified.error();
               return Json(*verified);
             }, start)});
  table.add({"install_mac",
             {{"zipPath", ArgType::String}},
             Runs::Background,
             holding_user_activity(kPlacementActivity, [](const Args& args) -> Result<Json> {
               const PlacementPlaces places{"/Applications", platform::home_folder(),
                                            extractor_beside(platform::executable_path())};
               // Unlike the keys above, the hooks are obtained anew for each call; the lambda owns
               // them and hands them to the check of whichever bundle it is given.
               auto accept = [hooks = system_code_signing()](const std::filesystem::path& bundle) {
                 return check_placed_code(bundle, hooks, print_diagnostic);
               };
               auto placed = place_application(args.string("zipPath"), places, accept);
               if (!placed) return placed.error();
               return Json(*placed);
             }, start)});
}

}  // namespace installer
