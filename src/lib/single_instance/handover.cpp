/*
 * Converts a second start to and from one string of NUL-ended parts, and builds the per-user
 * instance name.
 */
#include "single_instance/handover.hpp"

namespace installer {

std::string encode_second_start(const SecondStart& start) {
  std::string message = start.working_directory;
  message += '\0';
  // Folder "/a" with arguments "x" and "" gives "/a", NUL, "x", NUL, NUL, so empty arguments
  // survive.
  for (const auto& arg : start.args) {
    message += arg;
    message += '\0';
  }
  return message;
}

std::optional<SecondStart> decode_second_start(std::string_view message) {
  // The closing NUL guarantees that each find below succeeds and that there is a first part.
  if (message.empty() || message.back() != '\0') return std::nullopt;
  std::vector<std::string> parts;
  while (!message.empty()) {
    const auto end = message.find('\0');
    parts.emplace_back(message.substr(0, end));
    message.remove_prefix(end + 1);
  }
  SecondStart start;
  start.working_directory = std::move(parts.front());
  start.args.assign(std::make_move_iterator(parts.begin() + 1), std::make_move_iterator(parts.end()));
  return start;
}

std::string instance_name(std::string_view identifier, unsigned user_id) {
  return std::string(identifier) + "." + std::to_string(user_id);
}

}  // namespace installer
