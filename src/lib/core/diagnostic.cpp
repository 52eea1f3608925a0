#include "core/diagnostic.hpp"

#include <cstdio>
#include <string>

#include "core/debug_format.hpp"

namespace installer {

void print_diagnostic(std::string_view line) {
  // Lines carry page values (paths, languages): a raw line feed or NUL in one would forge or cut a
  // line, so control bytes are written escaped.
  const std::string text = escape_controls(line);
  flockfile(stdout);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  funlockfile(stdout);
}

}  // namespace installer
