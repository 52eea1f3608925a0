#include "commands/env_commands.hpp"

#include <cstdlib>

#include "core/system_text.hpp"
#include "core/utf8.hpp"

namespace installer {
namespace {

// The architecture this host is built for; the page's injected `window.arch` says the same as "x64".
constexpr const char* kRuntimeArch = "x86_64";

// A name the environment cannot hold (empty, with "=" or NUL) is not set; looking it up as given
// would match a different variable ("A=B" finds A when its value starts with "B=").
bool is_variable_name(std::string_view name) {
  return !name.empty() && name.find('=') == std::string_view::npos && is_system_text(name);
}

Result<Json> get_env(const Args& args) {
  const std::string& name = args.string("name");
  if (!is_variable_name(name)) return Json(nullptr);
  const char* value = std::getenv(name.c_str());
  if (!value || !is_valid_utf8(value)) return Json(nullptr);
  return Json(value);
}

}  // namespace

void add_env_commands(CommandTable& table) {
  table.add({"get_env", {{"name", ArgType::String}}, Runs::MainThread, get_env});
  table.add({"get_runtime_arch", {}, Runs::MainThread, [](const Args&) -> Result<Json> { return Json(kRuntimeArch); }});
}

}  // namespace installer
