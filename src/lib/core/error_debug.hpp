#pragma once
// Debug forms of errors for the host's diagnostic lines: the kind of the error by name plus its
// description, the way a programmer's debug view shows an I/O error.

#include <string>
#include <string_view>

namespace installer {

// The kind of an error number by name: NotFound, PermissionDenied, … or Uncategorized.
std::string_view error_kind_name(int error_number);

// Os { code: 2, kind: NotFound, message: "No such file or directory" }
std::string debug_os_error(int error_number);

// Custom { kind: Other, error: "…" }: an error that is only a message.
std::string debug_custom_error(std::string_view message);

}  // namespace installer
