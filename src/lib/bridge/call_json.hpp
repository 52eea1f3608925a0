#pragma once
// Reading the JSON of a call that comes from outside the host: the page's messages and the invoke
// harness's arguments.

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

// Parses `text` without ever holding more than `max_depth` levels of arrays and objects. An escaped
// lone surrogate ("\udc00", which JSON.stringify writes for a broken string) reads as U+FFFD rather
// than failing the whole document. Fails with the parser's reason when the text is not JSON.
Result<CallJson> parse_call_json(std::string_view text, int max_depth);

// The rejection text for a call whose arguments nest too deeply.
std::string too_deep_text(const std::string& command);

}  // namespace installer
