#include "config/main_window.hpp"
#include "shell/facilities/facility.hpp"

namespace installer::shell {
namespace {

// Queues the event for the page's own listeners (listening is the page's business: its bridge
// keeps the listeners). It arrives before the emit's answer, as everything the host queues does.
Result<Json> emit(Outbox& outbox, const Args& args, const char* command) {
  const auto& name = args.string("event");
  if (name.empty()) return fail(std::string("invalid args `event` for command `") + command + "`: an event needs a name");
  outbox.event(name, args.json("payload"));
  return Json(nullptr);
}

}  // namespace

void register_event_facilities(CommandTable& table, Outbox& outbox) {
  table.add(facility("event.emit", {{"event", ArgType::String}, {"payload", ArgType::Json}},
                     [&outbox](const Args& args) { return emit(outbox, args, "event.emit"); }));
  // The window "main" is the only target there is; an event for any other has no one to reach.
  table.add(facility("event.emit_to", {{"target", ArgType::String}, {"event", ArgType::String}, {"payload", ArgType::Json}},
                     [&outbox](const Args& args) -> Result<Json> {
                       if (args.string("target") != config::kMainWindowLabel) return Json(nullptr);
                       return emit(outbox, args, "event.emit_to");
                     }));
}

}  // namespace installer::shell
