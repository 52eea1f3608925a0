#pragma once
// Code signatures: who signed the running installer, and whether other code meets a requirement.
// macOS answers through the Security framework; Linux has no code signatures and says so.

#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace installer::platform {

// The running installer's own signer, from its code-signing information.
struct OwnCodeSigner {
  enum class Kind {
    NotApplicable,  // the system has no code signatures
    NoTeam,         // unsigned or signed ad hoc: a development build
    Team,           // signed with a certificate issued to the developer team `team`
  } kind = Kind::NotApplicable;
  std::string team;
};

// An error when the system could not read the installer's own signature.
Result<OwnCodeSigner> own_code_signer();

// Success when the code at `path` (an application bundle) is validly signed, strictly, for every
// architecture and with all nested code, and satisfies `requirement` (the system's code requirement
// language); otherwise the system's reason.
Status check_code_requirement(const std::filesystem::path& path, const std::string& requirement);

}  // namespace installer::platform
