#include "bridge/call_json.hpp"

#include <cstddef>
#include <optional>

namespace installer {
namespace {

constexpr std::string_view kReplacementEscape = "\\ufffd";

// The code unit of the escape "\uXXXX" starting at `at`, if there is one.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const char c = text[i];
    unit <<= 4;
    if (c >= '0' && c <= '9') unit |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') unit |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') unit |= static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
  }
  return unit;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `text` with every escaped surrogate that is not half of a pair replaced by an escaped U+FFFD.
// Only escapes inside strings count; the text is otherwise left exactly as it is.
std::string replace_lone_surrogates(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (!in_string) {
      in_string = c == '"';
      out += c;
      ++i;
      continue;
    }
    if (c == '"') {
      in_string = false;
      out += c;
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      ++i;
      continue;
    }
    const auto unit = escaped_unit(text, i);
    if (!unit || (!is_high_surrogate(*unit) && !is_low_surrogate(*unit))) {
      out.append(text.substr(i, 2));  // any other escape, kept whole so its second character is not read anew
      i += 2;
      continue;
    }
    const auto next = escaped_unit(text, i + 6);
    if (is_high_surrogate(*unit) && next && is_low_surrogate(*next)) {
      out.append(text.substr(i, 12));
      i += 12;
      continue;
    }
    out.append(kReplacementEscape);
    i += 6;
  }
  return out;
}

}  // namespace

Result<CallJson> parse_call_json(std::string_view text, int max_depth) {
  bool too_deep = false;
  // The parser itself keeps its nesting on the heap; a value whose start lies too deep is dropped
  // with everything inside it, so nothing deeper is ever built.
  auto keep = [&too_deep, max_depth](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= max_depth) {
      too_deep = true;
      return false;
    }
    return true;
  };
  try {
    return CallJson{Json::parse(replace_lone_surrogates(text), keep), too_deep};
  } catch (const Json::parse_error& e) {
    return fail(e.what());
  }
}

std::string too_deep_text(const std::string& command) {
  return "invalid args for command `" + command + "`: nested deeper than " + std::to_string(kMaxArgumentDepth) +
         " levels";
}

}  // namespace installer
