#include "shell/facilities/facility.hpp"

namespace installer::shell {
namespace {

// Runs `action` on the window and answers null; a window already gone is not an error.
CommandSpec window_action(std::string name, PageSession& session, void (*action)(platform::WebWindow&)) {
  return facility(std::move(name), {}, [&session, action](const Args&) -> Result<Json> {
    if (auto* window = session.window()) action(*window);
    return Json(nullptr);
  });
}

CommandSpec session_action(std::string name, PageSession& session, void (PageSession::*action)()) {
  return facility(std::move(name), {}, [&session, action](const Args&) -> Result<Json> {
    (session.*action)();
    return Json(nullptr);
  });
}

}  // namespace

void register_window_facilities(CommandTable& table, PageSession& session) {
  table.add(session_action("window.request_close", session, &PageSession::request_close));
  table.add(session_action("window.destroy", session, &PageSession::destroy_soon));
  table.add(window_action("window.hide", session, [](platform::WebWindow& w) { w.hide(); }));
  table.add(window_action("window.show", session, [](platform::WebWindow& w) { w.show(); }));
  table.add(window_action("window.set_focus", session, [](platform::WebWindow& w) { w.focus(); }));
  table.add(window_action("window.unminimize", session, [](platform::WebWindow& w) { w.unminimize(); }));
  table.add(window_action("window.start_dragging", session, [](platform::WebWindow& w) { w.start_dragging(); }));
  table.add(facility("window.listen_close", {{"listening", ArgType::Boolean}},
                     [&session](const Args& args) -> Result<Json> {
                       session.listen_close(args.boolean("listening"));
                       return Json(nullptr);
                     }));
  // The window has a fixed size; the page is not allowed to change it.
  table.add(refused_facility("window.set_size"));
}

}  // namespace installer::shell
