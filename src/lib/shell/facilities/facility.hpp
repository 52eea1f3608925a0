#pragma once
// Shell facilities are entries of the command table like the host's commands, under names the
// window's permissions grant (config/shell_grants.hpp). A withheld name is never registered: the
// dispatcher refuses it from that table with the permission text.

#include <functional>
#include <string>

#include "bridge/command_table.hpp"
#include "platform/clipboard.hpp"
#include "shell/page_session.hpp"

namespace installer::shell {

inline CommandSpec facility(std::string name, std::vector<Param> params, CommandFn run) {
  return {std::move(name), std::move(params), Runs::MainThread, std::move(run), Origin::Facility};
}

// One registration per facility group, each in its own file.
void register_window_facilities(CommandTable& table, PageSession& session);
void register_dialog_facility(CommandTable& table, PageSession& session);
void register_opener_facility(CommandTable& table);
void register_path_facilities(CommandTable& table);
void register_app_facilities(CommandTable& table);
// The writer is the platform's clipboard; tests give their own.
using ClipboardWriter = std::function<Status(const std::string& text)>;
void register_clipboard_facility(CommandTable& table, ClipboardWriter write);
void register_event_facilities(CommandTable& table, Outbox& outbox);

// Every facility of the window.
inline void register_shell_facilities(CommandTable& table, PageSession& session, Outbox& outbox) {
  register_window_facilities(table, session);
  register_dialog_facility(table, session);
  register_opener_facility(table);
  register_path_facilities(table);
  register_app_facilities(table);
  register_clipboard_facility(table, platform::write_clipboard_text);
  register_event_facilities(table, outbox);
}

}  // namespace installer::shell
