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

// A call that cannot run but can be answered, since it names its id.
struct RefusedCall {
  std::string id;
  std::string reason;
};

// Neither runnable nor answerable: not JSON, or no string id.
struct UnreadableCall {};

using PageMessage = std::variant<PageCall, RefusedCall, UnreadableCall>;

PageMessage read_page_message(std::string_view text);

}  // namespace installer::shell
