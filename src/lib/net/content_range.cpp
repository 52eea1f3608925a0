/*
 * Parses the header value strictly from left to right. Each number_until call consumes one number
 * and its separator from the same view, so the calls must follow the header's order.
 */
#include "net/content_range.hpp"

#include <charconv>

namespace installer::net {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads the digits at the start of `text` up to `stop`, and moves past `stop`.
std::optional<std::uint64_t> number_until(std::string_view& text, char stop) {
  std::uint64_t value = 0;
  // For an unsigned value from_chars takes no sign or leading space, and it reports a number
  // beyond 64 bits as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  // A '\0' stop means no separator is expected; the caller then checks that nothing is left over.
  if (stop != '\0') {
    if (text.empty() || text.front() != stop) return std::nullopt;
    text.remove_prefix(1);
  }
  return value;
}

}  // namespace

std::optional<ContentRange> parse_content_range(std::string_view value) {
  value = trimmed(value);
  constexpr std::string_view kUnit = "bytes ";
  if (value.substr(0, kUnit.size()) != kUnit) return std::nullopt;
  value.remove_prefix(kUnit.size());
  const auto first = number_until(value, '-');
  if (!first) return std::nullopt;
  const auto last = number_until(value, '/');
  if (!last) return std::nullopt;
  const auto total = number_until(value, '\0');
  if (!total || !value.empty()) return std::nullopt;
  // "bytes 100-199/200" passes, "bytes 100-200/200" does not. Keeping last below total also means
  // last + 1 cannot overflow.
  if (*first > *last || *last >= *total) return std::nullopt;
  return ContentRange{*first, *last, *total};
}

}  // namespace installer::net
