#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace installer {

// Writes one diagnostic line to standard output and flushes it, so lines from several threads and
// from child processes sharing the stream stay whole and in order. Control bytes in the line are
// written escaped (\n, \0, …), never raw.
void print_diagnostic(std::string_view line);

// Where a routine sends its diagnostic lines: standard output in the host, a list in tests.
using LineSink = std::function<void(const std::string&)>;

}  // namespace installer
