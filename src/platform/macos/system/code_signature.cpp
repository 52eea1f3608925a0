/*
 * Reads which team signed the running process, and checks whether the application at a path
 * satisfies a code requirement given as text. Both functions stop at the first framework call that
 * does not succeed and return the reason as text. Each object a call hands out is put in a CfOwner
 * before the next framework call, so every early return leaves nothing to release by hand.
 */
#include "platform/code_signature.hpp"

#include <Security/Security.h>

#include <string>

#include "macos/system/cf_values.hpp"

namespace installer::platform {
namespace {

// The Security framework's own text for a status, with the number for looking it up.
std::string status_text(OSStatus status) {
  const CfOwner<CFStringRef> message(::SecCopyErrorMessageString(status, nullptr));
  const auto text = message ? cf_text(message.get()) : std::nullopt;
  // With no message for the status, -67062 reads "code signing error (OSStatus -67062)".
  return (text ? *text : std::string("code signing error")) + " (OSStatus " + std::to_string(status) + ")";
}

// The validation's own description names what failed (a sealed resource, a nested framework, the
// requirement); the status text stands in when there is none.
std::string validity_text(OSStatus status, CFErrorRef error) {
  if (error) {
    const CfOwner<CFStringRef> description(::CFErrorCopyDescription(error));
    if (const auto text = description ? cf_text(description.get()) : std::nullopt)
      return *text + " (OSStatus " + std::to_string(status) + ")";
  }
  return status_text(status);
}

}  // namespace

Result<OwnCodeSigner> own_code_signer() {
  SecCodeRef self = nullptr;
  if (const OSStatus status = ::SecCodeCopySelf(kSecCSDefaultFlags, &self); status != errSecSuccess)
    return fail(status_text(status));
  const CfOwner<SecCodeRef> self_owner(self);
  CFDictionaryRef information = nullptr;
  // The team identifier is among the entries kSecCSSigningInformation asks for; the default flags
  // would leave it out.
  if (const OSStatus status = ::SecCodeCopySigningInformation(self, kSecCSSigningInformation, &information);
      status != errSecSuccess)
    return fail(status_text(status));
  const CfOwner<CFDictionaryRef> information_owner(information);
  // Unsigned and ad hoc code have no team; a certificate's signature always names one.
  const auto team = cf_text(::CFDictionaryGetValue(information, kSecCodeInfoTeamIdentifier));
  // A missing team is an answer, not a failure: callers get NoTeam here and an error only when a
  // framework call fails.
  if (!team || team->empty()) return OwnCodeSigner{OwnCodeSigner::Kind::NoTeam, {}};
  return OwnCodeSigner{OwnCodeSigner::Kind::Team, *team};
}

Status check_code_requirement(const std::filesystem::path& path, const std::string& requirement) {
  const std::string& bytes = path.native();
  // The path's bytes go in unconverted, with their length; the final true marks it as a directory,
  // which an application bundle is.
  const CfOwner<CFURLRef> url(::CFURLCreateFromFileSystemRepresentation(
      kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()), true));
  if (!url) return fail("the path of the placed application is not one the system can read");
  SecStaticCodeRef code = nullptr;
  if (const OSStatus status = ::SecStaticCodeCreateWithPath(url.get(), kSecCSDefaultFlags, &code);
      status != errSecSuccess)
    return fail(status_text(status));
  const CfOwner<SecStaticCodeRef> code_owner(code);
  const CfOwner<CFStringRef> text(::CFStringCreateWithCString(kCFAllocatorDefault, requirement.c_str(), kCFStringEncodingUTF8));
  if (!text) return fail("the code requirement is not text");
  SecRequirementRef compiled = nullptr;
  if (const OSStatus status = ::SecRequirementCreateWithString(text.get(), kSecCSDefaultFlags, &compiled);
      status != errSecSuccess)
    return fail(status_text(status));
  const CfOwner<SecRequirementRef> compiled_owner(compiled);
  CFErrorRef error = nullptr;
  // Without these flags, only one architecture of a universal binary would be checked and nested
  // code would not be validated in its own right. The compiled requirement is tested in the same
  // call.
  const OSStatus status = ::SecStaticCodeCheckValidityWithErrors(
      code, kSecCSCheckAllArchitectures | kSecCSCheckNestedCode | kSecCSStrictValidate, compiled, &error);
  // Owned whatever the status is, and kept until validity_text has read it.
  const CfOwner<CFErrorRef> error_owner(error);
  if (status == errSecSuccess) return success();
  return fail(validity_text(status, error));
}

}  // namespace installer::platform
