/*
 * Puts a copy of the bundle in a private temporary folder and starts it, passing the volume to
 * detach in an environment variable. The folder must be prepared and an earlier copy removed
 * before the tree is copied and the launcher runs. A failing step ends in false, except that a
 * launcher ending with a bad status may be followed by one in-process try.
 */
#include "relaunch/relaunch.hpp"

#include "core/debug_format.hpp"
#include "core/error_debug.hpp"
#include "process/run_program.hpp"
#include "relaunch/copy_tree.hpp"
#include "relaunch/relaunch_folder.hpp"

namespace installer {

namespace fs = std::filesystem;

bool relaunch_from_volume(const VolumeCopy& copy, const RelaunchSetup& setup) {
  setup.say("current volumes " + quoted(copy.volume.native()));

  const fs::path folder = relaunch_folder(setup.temp_dir);
  setup.say("copy to " + quoted(folder.native()));
  if (!prepare_private_folder(folder)) return false;

  const fs::path name = copy.bundle.filename();
  // With such a name the target would be the folder itself or its parent, and remove_all below
  // would delete that.
  if (name.empty() || name == "." || name == "..") return false;
  const fs::path target = folder / name;
  std::error_code error;
  // copy_tree merges into an existing directory, so files of an earlier copy would survive without
  // this removal. symlink_status also finds a dangling link.
  if (fs::exists(fs::symlink_status(target, error))) {
    fs::remove_all(target, error);
    if (error) return false;
  }

  if (auto copied = copy_tree(copy.bundle, target); !copied) {
    setup.say("copy err " + copied.error().text);
    return false;
  }

  setup.say("open temp app from " + quoted(target.native()));
  const auto outcome = run_program(
      setup.launcher, {"-n", target.string(), "--env", std::string(kDetachVolumeVariable) + "=" + copy.volume.string()},
      ChildOutput::Inherit);
  if (!outcome.started()) {
    setup.say("open tmp " + debug_os_error(outcome.start_error));
    return false;
  }
  if (outcome.exit_code == 0) {
    setup.say("success exit current");
    return true;
  }
  // Reached when the launcher ran but gave a non-zero status, or none because of a signal.
  setup.say("status code " + debug_optional(outcome.exit_code));
  if (!retries_in_process(setup.retry)) return false;
  setup.say("open temp app in process");
  if (auto opened = setup.retry.open(target, {{kDetachVolumeVariable, copy.volume.string()}}); !opened) {
    setup.say("open in process err " + opened.error().text);
    return false;
  }
  setup.say("success exit current");
  return true;
}

}  // namespace installer
