/*
 * Takes POSIX paths apart as string views and makes new strings for the results. normalize splits
 * a path into names and rebuilds it; base_name and dir_name drop trailing slashes before cutting
 * at the last slash, and extension builds on base_name.
 */
#include "shell/facilities/path_text.hpp"

#include <vector>

namespace installer::shell::path_text {
namespace {

// Keeps the last character, so "///" ends as "/" and the root stays recognizable.
std::string_view without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize(std::string_view path) {
  const bool absolute = is_absolute(path);
  const bool trailing = !path.empty() && path.back() == '/';
  // A stack of views into the caller's text: "/a/./b/../c/" pushes a and b, pops b, pushes c and
  // comes out as "/a/c/".
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // A kept ".." is not popped by the next one, so "../../a" stays whole; "/../a" gives "/a".
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
      } else if (!absolute) {
        names.push_back(name);
      }
      continue;
    }
    names.push_back(name);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += '/';
    out += names[i];
  }
  // Comes before the trailing slash is restored, so "a/../" gives ".", not "./".
  if (out.empty()) return ".";
  if (trailing && out.back() != '/') out += '/';
  return out;
}

std::string base_name(std::string_view path, std::string_view suffix) {
  path = without_trailing_slashes(path);
  if (path == "/") return "";
  const auto slash = path.rfind('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The strict size test keeps a name that equals the suffix, such as ".txt".
  if (!suffix.empty() && name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
    name.remove_suffix(suffix.size());
  }
  return std::string(name);
}

std::string dir_name(std::string_view path) {
  path = without_trailing_slashes(path);
  if (path.empty()) return ".";
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // "/a//b" is cut to "/a/" and then to "/a"; an empty rest means the parent is the root.
  auto parent = without_trailing_slashes(path.substr(0, slash));
  if (parent.empty()) return "/";
  return std::string(parent);
}

std::string extension(std::string_view path) {
  const auto name = base_name(path);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot);
}

}  // namespace installer::shell::path_text
