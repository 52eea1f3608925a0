#include "core/diagnostic.hpp"

#include <cstdio>

namespace installer {

void print_diagnostic(std::string_view line) {
  flockfile(stdout);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  funlockfile(stdout);
}

}  // namespace installer
