#include "shell/page_call.hpp"

#include "bridge/call_json.hpp"

namespace installer::shell {

PageMessage read_page_message(std::string_view text) {
  // The arguments sit one level below the call itself.
  auto parsed = parse_call_json(text, kMaxArgumentDepth + 1);
  if (!parsed) {
    // A text that cannot be read is refused like any other malformed call, when its id came first.
    if (auto id = leading_string_member(text, "id"))
      return RefusedCall{std::move(*id), "malformed call: " + parsed.error().text};
    return UnreadableCall{};
  }
  if (!parsed->value.is_object()) return UnreadableCall{};
  Json& call = parsed->value;
  const auto id = call.find("id");
  if (id == call.end() || !id->is_string()) return UnreadableCall{};
  const auto command = call.find("cmd");
  if (command == call.end() || !command->is_string())
    return RefusedCall{id->get<std::string>(), "malformed call: `cmd` must be a string"};
  if (parsed->too_deep) return RefusedCall{id->get<std::string>(), too_deep_text(command->get<std::string>())};
  const auto args = call.find("args");
  return PageCall{id->get<std::string>(), command->get<std::string>(),
                  args == call.end() ? Json::object() : std::move(*args)};
}

}  // namespace installer::shell
