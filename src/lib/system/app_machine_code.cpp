/*
 * Reads one text member from the installed product's JSON settings, and turns each failure on the
 * way into an empty result instead of an error.
 */
#include "system/app_machine_code.hpp"

#include <fstream>
#include <sstream>

#include "core/json.hpp"
#include "core/utf8.hpp"
#include "identity.hpp"

namespace installer {

std::optional<std::string> app_machine_code(const std::optional<std::filesystem::path>& config_folder) {
  if (!config_folder) return std::nullopt;
  std::ifstream in(*config_folder / identity::kInstalledProduct / "config.json", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad() || !is_valid_utf8(text.str())) return std::nullopt;
  // With exceptions off, malformed JSON yields a discarded value, which is not an object and so is
  // caught by the next check.
  const Json value = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return std::nullopt;
  const auto code = value.find("machineCode");
  if (code == value.end() || !code->is_string()) return std::nullopt;
  return code->get<std::string>();
}

}  // namespace installer
