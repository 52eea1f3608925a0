#include "identity.hpp"
#include "shell/facilities/facility.hpp"

namespace installer::shell {

void register_app_facilities(CommandTable& table) {
  table.add(facility("app.name", {}, [](const Args&) -> Result<Json> { return Json(identity::kProductName); }));
  table.add(facility("app.version", {}, [](const Args&) -> Result<Json> { return Json(identity::kVersion); }));
  table.add(facility("app.identifier", {}, [](const Args&) -> Result<Json> { return Json(identity::kIdentifier); }));
}

}  // namespace installer::shell
