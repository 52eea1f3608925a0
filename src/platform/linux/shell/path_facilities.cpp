/*
 * Registers the `path.*` commands, each answering with a JSON string or failing with a message.
 */
#include <filesystem>
#include <optional>

#include "app_dirs.hpp"
#include "facility.hpp"
#include "platform/user_folders.hpp"

namespace installer::platform {
namespace {

Result<Json> folder(const std::optional<std::filesystem::path>& path, const char* what) {
  if (!path) return fail(std::string("the system names no ") + what + " folder");
  return Json(path->string());
}

// Parts are appended with std::filesystem's `/=`, so nothing is normalised: ["/a", "../b"] gives
// "/a/../b". An empty array gives "", and an empty last part leaves a trailing separator, as ["a",
// ""] gives "a/".
Result<Json> join(const Json& parts) {
  constexpr const char* kNotStrings = "invalid args `parts` for command `path.join`: expected a sequence of strings";
  if (!parts.is_array()) return fail(kNotStrings);
  std::filesystem::path joined;
  for (const auto& part : parts) {
    if (!part.is_string()) return fail(kNotStrings);
    joined /= part.get<std::string>();  // an absolute part starts over from that part
  }
  return Json(joined.string());
}

}  // namespace

void register_path_facilities(CommandTable& table) {
  table.add(facility("path.home_dir", {}, [](const Args&) { return folder(home_folder(), "home"); }));
  // The return type is spelled out because the body alone would deduce Json; the lambdas around it
  // get Result<Json> from their helpers.
  table.add(facility("path.app_cache_dir", {}, [](const Args&) -> Result<Json> { return Json(app_cache_dir()); }));
  table.add(facility("path.config_dir", {}, [](const Args&) { return folder(config_folder(), "configuration"); }));
  table.add(facility("path.join", {{"parts", ArgType::Json}}, [](const Args& args) { return join(args.json("parts")); }));
}

}  // namespace installer::platform
