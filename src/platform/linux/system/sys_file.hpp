#pragma once
// Small text files of /proc, /sys and /etc, read whole.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace installer::platform {

inline std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// The first line of the file, without its line feed.
inline std::optional<std::string> read_first_line(const std::filesystem::path& path) {
  auto text = read_small_file(path);
  if (!text) return std::nullopt;
  return text->substr(0, text->find('\n'));
}

}  // namespace installer::platform
