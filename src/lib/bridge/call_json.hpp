#pragma once
// Reading the JSON of a call that comes from outside the host: the page's messages and the invoke
// harness's arguments.

#include <optional>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace installer {

// How deeply a call's arguments may nest arrays and objects. The page's deepest arguments nest a few
// levels; far deeper documents only come from a fault or an attack, and every recursive walk of
// them (a copy, a dump) would need stack in proportion.
inline constexpr int kMaxArgumentDepth = 128;

struct CallJson {
  Json value;
  // Some array or object lay deeper than allowed; it is left out of `value`, which must not be used
  // beyond what lies above it.
  bool too_deep = false;
};

// Parses `text` without ever holding more than `max_depth` levels of arrays and objects. A lone
// surrogate reads as U+FFFD rather than failing the whole document, whether escaped ("\udc00", which
// JSON.stringify writes for a broken string) or raw (encoded as the web engine hands it over), and so
// does every other ill-formed UTF-8 sequence. Fails with the JSON library's reason, never an
// exception, when the text cannot be read: a syntax error, a number out of the double's range
// ("1e400"), ….
Result<CallJson> parse_call_json(std::string_view text, int max_depth);

// The string member `name` of the top-level object, as far as `text` reads (read as parse_call_json
// reads it): found in a text that fails to read after the member, not in one that fails before it.
// The last such member counts, as in a parsed document.
std::optional<std::string> leading_string_member(std::string_view text, std::string_view name);

// The rejection text for a call whose arguments nest too deeply.
std::string too_deep_text(const std::string& command);

}  // namespace installer
