#include "platform/code_signature.hpp"

namespace installer::platform {

// Linux executables carry no code signature the system checks: there is no signer to read and no
// requirement to meet, and nothing here pretends otherwise.
Result<OwnCodeSigner> own_code_signer() { return OwnCodeSigner{OwnCodeSigner::Kind::NotApplicable, {}}; }

Status check_code_requirement(const std::filesystem::path&, const std::string&) {
  return fail("code signatures do not apply on this system");
}

}  // namespace installer::platform
