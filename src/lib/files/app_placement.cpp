#include "files/app_placement.hpp"

#include <cerrno>
#include <vector>

#include "core/debug_format.hpp"
#include "core/diagnostic.hpp"
#include "core/error_debug.hpp"
#include "core/os_error.hpp"
#include "core/system_text.hpp"
#include "core/utf8.hpp"
#include "files/set_aside_bundle.hpp"
#include "identity.hpp"
#include "process/captured_program.hpp"

namespace installer {
namespace {

namespace fs = std::filesystem;

struct Attempt {
  int exit_code;
  std::string report;  // "code: …, stdout: …, stderr: …"
};

void log_args(const std::vector<std::string>& args) { print_diagnostic("args " + debug_list(args)); }

Result<Attempt> extract(const fs::path& extractor, const std::vector<std::string>& args) {
  auto run = run_captured({extractor, args, std::nullopt});
  if (!run) return run.error();
  const std::string out = joined_lines(run->out);
  const std::string err = joined_lines(run->err);
  std::string report = "code: " + std::to_string(run->exit_code) +
                       ", stdout: " + (is_valid_utf8(out) ? out : "unzip error stdout to utf8") +
                       ", stderr: " + (is_valid_utf8(err) ? err : "unzip error stderr to utf8");
  return Attempt{run->exit_code, std::move(report)};
}

}  // namespace

Result<fs::path> extractor_beside(const std::optional<fs::path>& executable) {
  if (!executable) return fail(os_error_text(ENOENT));
  if (!executable->has_parent_path() || executable->parent_path() == *executable)
    return fail("dir parent is none");
  return executable->parent_path() / "7z";
}

Result<std::string> place_application(const std::string& zip_path, const PlacementPlaces& places,
                                      const PlacedBundleCheck& accept) {
  // Refused before anything is moved: the extraction could never run on a path cut at its NUL.
  if (!is_system_text(zip_path)) return fail(kNulByteText);
  const std::string bundle_name = std::string(identity::kInstalledProduct) + ".app";
  if (!places.home) return fail("unknown path");
  const fs::path user_folder = *places.home / "Applications";
  const fs::path user_bundle = user_folder / bundle_name;
  const fs::path system_bundle = places.system_folder / bundle_name;
  if (!places.extractor) return places.extractor.error();

  // Until the new copy is in place and accepted, leaving scope puts the earlier copies back.
  SetAsideBundle earlier_user(user_bundle, print_diagnostic);
  SetAsideBundle earlier_system(system_bundle, print_diagnostic);
  auto keep = [&](const fs::path& placed) -> Result<std::string> {
    if (auto accepted = accept(placed); !accepted) {
      // Refused code never stays, even where it was unpacked over an earlier copy that could not be moved.
      std::error_code error;
      fs::remove_all(placed, error);
      if (error) print_diagnostic("remove applications " + quoted(placed.string()) + " , " + debug_os_error(error.value()));
      return accepted.error();
    }
    earlier_user.discard();
    earlier_system.discard();
    return placed.string();
  };

  const std::vector<std::string> first = {"-snld20", "x", "-y", zip_path, "-o" + places.system_folder.string()};
  log_args(first);
  auto system_attempt = extract(*places.extractor, first);
  if (!system_attempt) return system_attempt.error();
  if (system_attempt->exit_code == 0) return keep(system_bundle);
  earlier_system.clear_leftovers();

  // The fallback needs the same link switch: without it 7-Zip refuses a bundle's framework links
  // (Versions/Current/…) as dangerous and the user-folder install could never succeed.
  const std::vector<std::string> second = {"-snld20", "x", "-y", zip_path, "-o" + user_folder.string()};
  log_args(second);
  auto user_attempt = extract(*places.extractor, second);
  if (!user_attempt) return user_attempt.error();
  if (user_attempt->exit_code == 0) return keep(user_bundle);

  return fail("Applications: " + system_attempt->report + ",\n " + user_attempt->report);
}

}  // namespace installer
