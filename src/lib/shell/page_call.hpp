#pragma once
// Page -> host: what one message of the page asks for. The page posts JSON text {id, cmd, args}.

#include <string>
#include <string_view>
#include <variant>

#include "core/json.hpp"

namespace installer::shell {

struct PageCall {
  std::string id;
  std::string command;
  Json args;
};

// A call that cannot run but can be answered, since it names its id: its `cmd` is not a string, its
// arguments nest too deeply, or its text fails to read after the id (a syntax error, a number out
// of range; the reason is the JSON library's).
struct RefusedCall {
  std::string id;
  std::string reason;
};

// Neither runnable nor answerable: no string id, or a text that fails to read before its id.
struct UnreadableCall {};

using PageMessage = std::variant<PageCall, RefusedCall, UnreadableCall>;

PageMessage read_page_message(std::string_view text);

}  // namespace installer::shell
