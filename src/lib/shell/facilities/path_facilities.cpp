/*
 * Registers the page's path commands: some ask the platform for a folder, one joins parts, and the
 * others hand their text to the path_text functions. Folders are looked up at each call, not at
 * registration, and a folder the platform cannot name becomes a failure text instead of an empty
 * path.
 */
#include <filesystem>
#include <optional>

#include "identity.hpp"
#include "platform/user_folders.hpp"
#include "shell/facilities/facility.hpp"
#include "shell/facilities/path_text.hpp"

namespace installer::shell {
namespace {

Result<Json> folder(const std::optional<std::filesystem::path>& path, const char* what) {
  if (!path) return fail(std::string("the system names no ") + what + " folder");
  return Json(path->string());
}

// Keyed by the bundle identifier, so every copy of the installer (on the volume, relaunched from the
// temporary folder, later runs) shares it.
std::optional<std::filesystem::path> app_cache_folder() {
  // The identifier is only appended to the path; the folder is not created here.
  auto cache = platform::cache_folder();
  if (!cache) return std::nullopt;
  return *cache / identity::kIdentifier;
}

// Joins without normalizing: ["/a", "b", "../c"] gives "/a/b/../c", which the page can pass to
// path.normalize. An empty array gives an empty string.
Result<Json> join(const Json& parts) {
  constexpr const char* kNotStrings = "invalid args `parts` for command `path.join`: expected a sequence of strings";
  // The parameter is declared as plain Json, so the array and each element are checked here, with
  // one text for both failures.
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
  table.add(facility("path.home_dir", {}, [](const Args&) { return folder(platform::home_folder(), "home"); }));
  table.add(facility("path.app_cache_dir", {}, [](const Args&) { return folder(app_cache_folder(), "cache"); }));
  table.add(facility("path.config_dir", {}, [](const Args&) { return folder(platform::config_folder(), "configuration"); }));
  table.add(facility("path.join", {{"parts", ArgType::Json}}, [](const Args& args) { return join(args.json("parts")); }));

  // Text-only utilities: nothing is looked up on disk.
  const Param path{"path", ArgType::String};
  table.add(facility("path.normalize", {path}, [](const Args& args) -> Result<Json> {
    return Json(path_text::normalize(args.string("path")));
  }));
  // Without ext the suffix is empty and nothing is cut: "/a/b.txt" gives "b.txt", and with ext
  // ".txt" it gives "b". The temporary string from value_or lives until base_name has returned its
  // own string.
  table.add(facility("path.basename", {path, {"ext", ArgType::OptionalString}}, [](const Args& args) -> Result<Json> {
    return Json(path_text::base_name(args.string("path"), args.optional_string("ext").value_or("")));
  }));
  table.add(facility("path.dirname", {path}, [](const Args& args) -> Result<Json> {
    return Json(path_text::dir_name(args.string("path")));
  }));
  table.add(facility("path.extname", {path}, [](const Args& args) -> Result<Json> {
    return Json(path_text::extension(args.string("path")));
  }));
  table.add(facility("path.is_absolute", {path}, [](const Args& args) -> Result<Json> {
    return Json(path_text::is_absolute(args.string("path")));
  }));
}

}  // namespace installer::shell
