#pragma once
// What a second start of the installer hands to the running copy before it ends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

struct SecondStart {
  std::vector<std::string> args;
  std::string working_directory;
  bool operator==(const SecondStart&) const = default;
};

// Arguments and folders are bytes, not necessarily UTF-8: the message is the working directory and
// then each argument, each ended by a NUL byte.
std::string encode_second_start(const SecondStart& start);
std::optional<SecondStart> decode_second_start(std::string_view message);

// The name the running copy listens on: one per installer identifier and user.
std::string instance_name(std::string_view identifier, unsigned user_id);

}  // namespace installer
