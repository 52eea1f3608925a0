#include "identity.hpp"
#include "shell/facilities/facility.hpp"

namespace installer::shell {

void register_app_facilities(CommandTable& table) {
  table.add(facility("app.name", {}, [](const Args&) -> Result<Json> { return Json(identity::kProductName); }));
  table.add(facility("app.version", {}, [](const Args&) -> Result<Json> { return Json(identity::kVersion); }));
  table.add(facility("app.identifier", {}, [](const Args&) -> Result<Json> { return Json(identity::kIdentifier); }));
  // The installer ships as an application bundle on every platform (the Linux build keeps its layout).
  table.add(facility("app.bundle_type", {}, [](const Args&) -> Result<Json> { return Json("app"); }));
  table.add(facility("app.shell_version", {}, [](const Args&) -> Result<Json> { return Json(identity::kShellVersion); }));
}

}  // namespace installer::shell
