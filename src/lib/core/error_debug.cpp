/*
 * Formats errors as debug text. debug_os_error joins the number, the name from error_kind_name and
 * the system's description, while debug_custom_error wraps a bare message; both pass the text
 * through quoted, so a quote or line feed in it can't break the form.
 */
#include "core/error_debug.hpp"

#include <cerrno>

#include "core/debug_format.hpp"
#include "core/os_error.hpp"

namespace installer {

std::string_view error_kind_name(int error_number) {
  switch (error_number) {
    case ENOENT: return "NotFound";
    // Two numbers share this name, so the kind alone doesn't tell them apart; the code printed
    // beside it does.
    case EPERM:
    case EACCES: return "PermissionDenied";
    case EEXIST: return "AlreadyExists";
    case ENOTDIR: return "NotADirectory";
    case EISDIR: return "IsADirectory";
    case ENOTEMPTY: return "DirectoryNotEmpty";
    case EROFS: return "ReadOnlyFilesystem";
    case ENOSPC: return "StorageFull";
    case EBUSY: return "ResourceBusy";
    case EINTR: return "Interrupted";
    case EINVAL: return "InvalidInput";
    case ENOTSUP: return "Unsupported";
    case ELOOP: return "FilesystemLoop";
    case ENAMETOOLONG: return "InvalidFilename";
    case ETXTBSY: return "ExecutableFileBusy";
    case E2BIG: return "ArgumentListTooLong";
    case ENOMEM: return "OutOfMemory";
    default: return "Uncategorized";
  }
}

std::string debug_os_error(int error_number) {
  return "Os { code: " + std::to_string(error_number) + ", kind: " + std::string(error_kind_name(error_number)) +
         ", message: " + quoted(os_error_description(error_number)) + " }";
}

std::string debug_custom_error(std::string_view message) {
  return "Custom { kind: Other, error: " + quoted(message) + " }";
}

}  // namespace installer
