/*
 * Decides whether a placed bundle may stay by holding it to the developer team that signed the
 * running installer. The installer's own signer is read first, and its kind either ends the check
 * with a logged reason or supplies the team for a requirement the bundle must meet. The system's
 * signing calls come in through hooks.
 */
#include "files/placed_code_check.hpp"

#include <algorithm>

#include "core/debug_format.hpp"

namespace installer {

namespace fs = std::filesystem;

CodeSigningHooks system_code_signing() { return {platform::own_code_signer, platform::check_code_requirement}; }

std::optional<std::string> team_requirement(const std::string& team) {
  // The team is put between quotes in the requirement, where a quote of its own would end the
  // string and change the rule, so only ASCII letters and digits pass.
  const bool plain = !team.empty() && std::all_of(team.begin(), team.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
  if (!plain) return std::nullopt;
  // Demands a certificate chain that ends at Apple and a leaf certificate whose organisational
  // unit is the team.
  return "anchor apple generic and certificate leaf[subject.OU] = \"" + team + "\"";
}

Status check_placed_code(const fs::path& bundle, const CodeSigningHooks& hooks, const LineSink& say) {
  const auto signer = hooks.own_signer();
  // Without its own signer the installer cannot tell whose code it placed; it keeps none.
  if (!signer) return fail("The installer cannot read its own code signature: " + signer.error().text);
  switch (signer->kind) {
    case platform::OwnCodeSigner::Kind::NotApplicable:
      say("code signature check skipped: code signatures do not apply on this system");
      return success();
    case platform::OwnCodeSigner::Kind::NoTeam:
      say("code signature check skipped: the installer is unsigned or signed ad hoc");
      return success();
    case platform::OwnCodeSigner::Kind::Team:
      break;
  }
  const auto requirement = team_requirement(signer->team);
  if (!requirement)
    return fail("The installer's code signature names a team the system does not issue: " + quoted(signer->team));
  if (auto checked = hooks.check_requirement(bundle, *requirement); !checked)
    return fail("The placed application is not signed by the installer's developer (team " + signer->team +
                "): " + checked.error().text);
  say("code signature of " + quoted(bundle.string()) + ": team " + signer->team);
  return success();
}

}  // namespace installer
