#pragma once
// Ownership and text of CoreFoundation values.

#include <CoreFoundation/CoreFoundation.h>

#include <optional>
#include <string>

namespace installer::platform {

// Owns one reference to a CoreFoundation object from a Create or Copy function; CFRelease must never
// see NULL, so an empty owner releases nothing.
template <class Ref>
class CfOwner {
 public:
  explicit CfOwner(Ref ref) : ref_(ref) {}
  ~CfOwner() {
    if (ref_) CFRelease(ref_);
  }
  CfOwner(const CfOwner&) = delete;
  CfOwner& operator=(const CfOwner&) = delete;

  Ref get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  Ref ref_;
};

// The UTF-8 text of a string; nothing when `value` is not a string.
std::optional<std::string> cf_text(CFTypeRef value);

}  // namespace installer::platform
