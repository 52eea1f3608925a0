#include "commands/env_commands.hpp"

#include <cstdlib>

#include "core/utf8.hpp"

namespace installer {
namespace {

// The architecture this host is built for; the page's injected `window.arch` says the same as "x64".
constexpr const char* kRuntimeArch = "x86_64";

Result<Json> get_env(const Args& args) {
  const char* value = std::getenv(args.string("name").c_str());
  if (!value || !is_valid_utf8(value)) return Json(nullptr);
  return Json(value);
}

}  // namespace

void add_env_commands(CommandTable& table) {
  table.add({"get_env", {{"name", ArgType::String}}, Runs::MainThread, get_env});
  table.add({"get_runtime_arch", {}, Runs::MainThread, [](const Args&) -> Result<Json> { return Json(kRuntimeArch); }});
}

}  // namespace installer
