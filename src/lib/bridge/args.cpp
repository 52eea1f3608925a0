/*
 * Checks a call's JSON arguments against the command's parameters, then hands them to the command
 * as C++ values. `check_args` has to run first: it stops at the first parameter that fails and
 * builds the rejection text, while the `Args` accessors convert without checking again. Both sides
 * treat an absent optional argument like an explicit null, which is why the accessors read through
 * a helper that answers null for a missing key.
 */
#include "bridge/args.hpp"

#include <stdexcept>

namespace installer {
namespace {

// Describes a JSON value the way a strict JSON decoder reports an unexpected one.
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

constexpr const char* kSize = "a non-negative integer";

// For the number 5 where a string is expected this gives: invalid type: integer `5`, expected a
// string.
std::string mismatch(const Json& value, const char* expected) {
  return "invalid type: " + describe(value) + ", expected " + expected;
}

// The object must hold the id and nothing else: {"__channel__": 7} passes, a second member or -1
// does not. An id above the signed 64-bit maximum turns negative in the conversion and is refused
// too.
bool is_channel(const Json& value) {
  if (!value.is_object() || value.size() != 1) return false;
  auto it = value.find("__channel__");
  return it != value.end() && it->is_number_integer() && it->get<std::int64_t>() >= 0;
}

// The reason a value cannot be read as the parameter's type, or nothing when it can.
std::optional<std::string> type_problem(ArgType type, const Json& value) {
  switch (type) {
    case ArgType::String:
      if (!value.is_string()) return mismatch(value, "a string");
      return std::nullopt;
    case ArgType::Boolean:
      if (!value.is_boolean()) return mismatch(value, "a boolean");
      return std::nullopt;
    case ArgType::OptionalString:
      if (!value.is_null() && !value.is_string()) return mismatch(value, "a string");
      return std::nullopt;
    case ArgType::OptionalBoolean:
      if (!value.is_null() && !value.is_boolean()) return mismatch(value, "a boolean");
      return std::nullopt;
    case ArgType::OptionalSize:
      // The JSON parser stores 7 as unsigned and -3 as signed, so most sizes pass here. A signed
      // value from 0 up, as code may build it, passes the two checks below; 1.0 is a floating
      // point value and is refused.
      if (value.is_null() || value.is_number_unsigned()) return std::nullopt;
      if (!value.is_number_integer()) return mismatch(value, kSize);
      if (value.get<std::int64_t>() < 0) return "invalid value: " + describe(value) + ", expected " + kSize;
      return std::nullopt;
    case ArgType::StringMap:
      if (!value.is_object()) return mismatch(value, "a map");
      // The first member that is not a string decides the rejection; the text describes its value,
      // not its key.
      for (const auto& [key, member] : value.items())
        if (!member.is_string()) return mismatch(member, "a string");
      return std::nullopt;
    case ArgType::Channel:
      if (!is_channel(value)) return mismatch(value, "a channel reference");
      return std::nullopt;
    case ArgType::Json: return std::nullopt;
  }
  return std::nullopt;
}

// Parameters of these types may be missing altogether. `Json` is among them, so a command that
// takes one must expect null.
bool optional(ArgType type) {
  return type == ArgType::OptionalString || type == ArgType::OptionalBoolean || type == ArgType::OptionalSize ||
         type == ArgType::Json;
}

std::string invalid_args(const std::string& arg, const std::string& command, const std::string& reason) {
  return "invalid args `" + arg + "` for command `" + command + "`: " + reason;
}

const Json& member(const Json& values, const std::string& name) {
  // Static because callers receive a reference: the shared null has to outlive this call.
  static const Json null_value;
  if (!values.is_object()) return null_value;
  auto it = values.find(name);
  return it == values.end() ? null_value : *it;
}

}  // namespace

// A required string that is absent is reported as a missing key, while one given as null gets as
// far as the type check and is reported as an invalid type.
std::optional<std::string> check_args(const CommandSpec& spec, const Json& args) {
  for (const auto& param : spec.params) {
    const bool present = args.is_object() && args.contains(param.name);
    if (!present) {
      if (optional(param.type)) continue;
      return invalid_args(param.name, spec.name,
                          "command " + spec.name + " missing required key " + param.name);
    }
    if (auto problem = type_problem(param.type, args.at(param.name)))
      return invalid_args(param.name, spec.name, *problem);
  }
  return std::nullopt;
}

// The reference points into this object's own values and is good only as long as the `Args` lives.
// `get_ref` throws if the member is not a string, which includes a missing one.
const std::string& Args::string(const std::string& name) const {
  return member(values_, name).get_ref<const std::string&>();
}

bool Args::boolean(const std::string& name) const { return member(values_, name).get<bool>(); }

// Pairs in a vector keep the order in which the JSON object lists its members; a sorted map would
// lose it.
std::vector<std::pair<std::string, std::string>> Args::string_map(const std::string& name) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, value] : member(values_, name).items()) out.emplace_back(key, value.get<std::string>());
  return out;
}

std::optional<std::string> Args::optional_string(const std::string& name) const {
  const auto& value = member(values_, name);
  if (value.is_null()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<bool> Args::optional_boolean(const std::string& name) const {
  const auto& value = member(values_, name);
  if (value.is_null()) return std::nullopt;
  return value.get<bool>();
}

// The conversion to unsigned is sound because `type_problem` has refused negative numbers;
// unchecked, -1 would become a huge size.
std::optional<std::uint64_t> Args::optional_size(const std::string& name) const {
  const auto& value = member(values_, name);
  if (value.is_null()) return std::nullopt;
  return value.get<std::uint64_t>();
}

ChannelId Args::channel(const std::string& name) const {
  return member(values_, name).at("__channel__").get<ChannelId>();
}

const Json& Args::json(const std::string& name) const { return member(values_, name); }

}  // namespace installer
