#pragma once
// The shape of a command: its name, its arguments in decoding order, where it runs and what it does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace installer {

using ChannelId = std::uint64_t;

enum class ArgType {
  String,
  Boolean,
  StringMap,       // object of string members, kept in the page's member order
  OptionalString,  // absent or null: not given
  OptionalBoolean,
  OptionalSize,    // absent or null: not given; else a whole number from 0 up (a byte count)
  Channel,         // a message channel created by the page: {"__channel__": id}
  Json,            // any JSON value (shell facilities with structured arguments)
};

struct Param {
  std::string name;
  ArgType type;
};

enum class Runs { MainThread, Background };

// A host command or an operation of the shell's built-in facilities, which the window's
// permissions (config/shell_grants.hpp) must grant.
enum class Origin { HostCommand, Facility };

// Sends one message on a channel of the current call; blocks while the page is far behind.
using ChannelSender = std::function<void(ChannelId, Json)>;
// The same for a message its sender serialised itself (valid JSON text of one value, UTF-8): the
// progress messages of a download, one per chunk, go this way without building a JSON tree.
using ChannelTextSender = std::function<void(ChannelId, std::string_view)>;

// Whether the page that made a call is gone (reloaded, or the window closed): nothing the call
// still does can reach it. Any thread may ask, as often as it likes.
using Abandoned = std::function<bool()>;

// Decoded arguments of one call. Accessors assume the dispatcher validated the types.
class Args {
 public:
  Args(Json values, ChannelSender sender, Abandoned abandoned = {}, ChannelTextSender text_sender = {})
      : values_(std::move(values)),
        sender_(std::move(sender)),
        abandoned_(std::move(abandoned)),
        text_sender_(std::move(text_sender)) {}

  const std::string& string(const std::string& name) const;
  bool boolean(const std::string& name) const;
  std::vector<std::pair<std::string, std::string>> string_map(const std::string& name) const;
  std::optional<std::string> optional_string(const std::string& name) const;
  std::optional<bool> optional_boolean(const std::string& name) const;
  std::optional<std::uint64_t> optional_size(const std::string& name) const;
  ChannelId channel(const std::string& name) const;
  const Json& json(const std::string& name) const;

  void send(ChannelId channel, Json message) const { sender_(channel, std::move(message)); }
  // `json_text` is the message already serialised; without a text sender it is read back into a tree.
  void send_text(ChannelId channel, std::string_view json_text) const {
    if (text_sender_)
      text_sender_(channel, json_text);
    else
      sender_(channel, Json::parse(json_text));
  }
  // Long commands stop early when this turns true; their answer would go nowhere.
  bool abandoned() const { return abandoned_ && abandoned_(); }

 private:
  Json values_;
  ChannelSender sender_;
  Abandoned abandoned_;
  ChannelTextSender text_sender_;
};

using CommandFn = std::function<Result<Json>(const Args&)>;

struct CommandSpec {
  std::string name;
  std::vector<Param> params;
  Runs runs = Runs::MainThread;
  CommandFn run;
  Origin origin = Origin::HostCommand;
};

}  // namespace installer
