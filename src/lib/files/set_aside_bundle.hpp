#pragma once
// An earlier copy of an application bundle, moved out of the way while a new copy is unpacked at its
// path, so that a failed placement can put it back instead of leaving the user without the app.

#include <filesystem>
#include <optional>

#include "core/diagnostic.hpp"

namespace installer {

class SetAsideBundle {
 public:
  // Moves the bundle at `bundle`, if there is one, into a new hidden folder beside it (a rename on the
  // same volume: nothing inside the bundle is touched). When that fails the copy stays where it is and
  // `say` gets the line "remove applications <path> , <error>".
  SetAsideBundle(std::filesystem::path bundle, LineSink say);
  // Puts the earlier copy back unless the new one was kept.
  ~SetAsideBundle();
  SetAsideBundle(const SetAsideBundle&) = delete;
  SetAsideBundle& operator=(const SetAsideBundle&) = delete;

  // Removes what a failed extraction left at the bundle's path, when this emptied that path (or it was
  // empty); an earlier copy that could not be moved away is never touched.
  void clear_leftovers();
  // The new copy is in place: the earlier one is deleted.
  void discard();

 private:
  // 0 once the bundle's path is free, else the error number that kept the copy in place.
  int move_aside();
  void restore();

  std::filesystem::path bundle_;
  LineSink say_;
  bool path_cleared_ = false;                      // nothing of the earlier copy is left at `bundle_`
  std::optional<std::filesystem::path> holder_;    // the hidden folder that holds the earlier copy
  bool settled_ = false;
};

}  // namespace installer
