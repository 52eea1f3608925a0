#pragma once
// Only the installer's own developer team's code is placed: when the installer runs with a signature
// of a team, a placed bundle must be signed by the same team (Developer ID, Apple's anchor), strictly,
// on every architecture and with all nested code. A development build (unsigned or ad hoc) and a
// system without code signatures skip the check with one diagnostic line.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/diagnostic.hpp"
#include "core/result.hpp"
#include "platform/code_signature.hpp"

namespace installer {

struct CodeSigningHooks {
  std::function<Result<platform::OwnCodeSigner>()> own_signer;
  std::function<Status(const std::filesystem::path&, const std::string& requirement)> check_requirement;
};

// The platform's own hooks.
CodeSigningHooks system_code_signing();

// The requirement that code comes from `team`; nothing when `team` is not a team identifier (letters
// and digits), which also keeps it from changing the requirement's meaning.
std::optional<std::string> team_requirement(const std::string& team);

// Success when `bundle` may stay; otherwise the text the failed install step carries.
Status check_placed_code(const std::filesystem::path& bundle, const CodeSigningHooks& hooks, const LineSink& say);

}  // namespace installer
