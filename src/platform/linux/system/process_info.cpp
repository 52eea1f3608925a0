/*
 * Reads the process's own executable path and arguments from /proc/self.
 */
#include "platform/process_info.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace installer::platform {

std::optional<std::filesystem::path> executable_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
}

std::vector<std::string> command_line_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> args;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    // Each NUL ends one argument, so a, NUL, NUL, b, NUL gives "a", "" and "b": empty arguments
    // are kept. Without a closing NUL, substr clamps the length to the rest of the text.
    args.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

}  // namespace installer::platform
