#pragma once
// Lexical path utilities the page may call, worked on the text alone (nothing is looked up on
// disk), with the results a script author expects from POSIX path modules: a trailing slash does
// not hide the last name, and "." stands for an empty relative path.

#include <string>
#include <string_view>

namespace installer::shell::path_text {

// Collapses repeated slashes, "." and "name/.." pairs; ".." above a relative start is kept, above
// the root dropped; a trailing slash stays. "" and "a/.." give ".".
std::string normalize(std::string_view path);
// The last name ("" for "/" and ""), without `suffix` when the name ends with it and is longer.
std::string base_name(std::string_view path, std::string_view suffix = {});
// Everything before the last name: "/" for "/a" and "/", "." for a bare name.
std::string dir_name(std::string_view path);
// The last name's extension with its dot ("" when none; a leading dot alone starts no extension).
std::string extension(std::string_view path);
bool is_absolute(std::string_view path);

}  // namespace installer::shell::path_text
