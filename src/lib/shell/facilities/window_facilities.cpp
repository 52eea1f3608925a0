/*
 * Turns window operations and window state into commands the page can call, and adds them to the
 * command table. Handlers keep a reference to the session, so the session has to outlive the
 * table's use, and those that touch the window ask for it at call time. That lets a command meet a
 * window that has come or gone since registration. Actions and close requests answer null, while
 * queries go through one table that maps a name to a function from WindowState to JSON.
 */
#include "shell/facilities/facility.hpp"

namespace installer::shell {
namespace {

using platform::WindowState;

// Runs `action` on the window and answers null; a window already gone is not an error.
CommandSpec window_action(std::string name, PageSession& session, void (*action)(platform::WebWindow&)) {
  return facility(std::move(name), {}, [&session, action](const Args&) -> Result<Json> {
    if (auto* window = session.window()) action(*window);
    return Json(nullptr);
  });
}

// Goes through the session rather than straight to the window, so the session's close rules apply.
// There is no window check here because both methods registered this way make their own.
CommandSpec session_action(std::string name, PageSession& session, void (PageSession::*action)()) {
  return facility(std::move(name), {}, [&session, action](const Args&) -> Result<Json> {
    (session.*action)();
    return Json(nullptr);
  });
}

Json point(const platform::DesktopPoint& at) { return {{"x", at.x}, {"y", at.y}}; }
Json size(const platform::DesktopSize& extent) { return {{"width", extent.width}, {"height", extent.height}}; }

Json monitor(const platform::Monitor& screen) {
  return {{"name", screen.name},
          {"position", point(screen.position)},
          {"size", size(screen.size)},
          {"scale_factor", screen.scale_factor}};
}

// The index may be absent or out of range, and both give null. With two monitors, index 1 gives
// the second one and index 2 gives null.
Json monitor_at(const WindowState& state, const std::optional<std::size_t>& index) {
  if (!index || *index >= state.monitors.size()) return nullptr;
  return monitor(state.monitors[*index]);
}

// The read-only queries, each one view of the window's state. Sizes and positions are in logical
// points, like the window's configured 600 x 400: the page lays itself out in CSS pixels, which are
// these, and multiplies by `scale_factor` where it wants the display's pixels.
struct Query {
  const char* name;
  // A plain function pointer, so the lambdas in the table must capture nothing and must return
  // exactly Json. That is why those yielding a bare string, number or flag spell out `-> Json`.
  Json (*answer)(const WindowState&);
};
constexpr Query kQueries[] = {
    {"window.title", [](const WindowState& s) -> Json { return s.title; }},
    {"window.inner_size", [](const WindowState& s) { return size(s.inner_size); }},
    {"window.outer_size", [](const WindowState& s) { return size(s.outer_size); }},
    {"window.inner_position", [](const WindowState& s) { return point(s.inner_position); }},
    {"window.outer_position", [](const WindowState& s) { return point(s.outer_position); }},
    {"window.scale_factor", [](const WindowState& s) -> Json { return s.scale_factor; }},
    {"window.theme", [](const WindowState& s) -> Json { return s.theme == WindowState::Theme::Dark ? "dark" : "light"; }},
    {"window.is_visible", [](const WindowState& s) -> Json { return s.visible; }},
    {"window.is_focused", [](const WindowState& s) -> Json { return s.focused; }},
    {"window.is_minimized", [](const WindowState& s) -> Json { return s.minimized; }},
    {"window.is_maximized", [](const WindowState& s) -> Json { return s.maximized; }},
    {"window.is_fullscreen", [](const WindowState& s) -> Json { return s.fullscreen; }},
    {"window.is_resizable", [](const WindowState& s) -> Json { return s.resizable; }},
    {"window.is_decorated", [](const WindowState& s) -> Json { return s.decorated; }},
    {"window.current_monitor", [](const WindowState& s) { return monitor_at(s, s.current_monitor); }},
    {"window.primary_monitor", [](const WindowState& s) { return monitor_at(s, s.primary_monitor); }},
    {"window.available_monitors",
     [](const WindowState& s) {
       // Made an array up front, so that an empty monitor list answers [] instead of null.
       Json all = Json::array();
       for (const auto& screen : s.monitors) all.push_back(monitor(screen));
       return all;
     }},
    {"window.cursor_position", [](const WindowState& s) { return point(s.cursor_position); }},
};

// A window already gone has no state: its queries answer null, as queries degrade rather than fail.
CommandSpec window_query(const Query& query, PageSession& session) {
  // Copies the function pointer out of the query, so the handler doesn't depend on the `query`
  // reference after this call returns.
  return facility(query.name, {}, [&session, answer = query.answer](const Args&) -> Result<Json> {
    const auto* window = session.window();
    // The state is taken afresh on each call, so two queries in a row may see different moments of
    // the window.
    return window ? answer(window->state()) : Json(nullptr);
  });
}

}  // namespace

void register_window_facilities(CommandTable& table, PageSession& session) {
  table.add(session_action("window.request_close", session, &PageSession::request_close));
  // Skips the page's say, unlike window.request_close. The window is destroyed by a task posted to
  // the loop, not inside this call.
  table.add(session_action("window.destroy", session, &PageSession::destroy_soon));
  table.add(window_action("window.hide", session, [](platform::WebWindow& w) { w.hide(); }));
  table.add(window_action("window.show", session, [](platform::WebWindow& w) { w.show(); }));
  table.add(window_action("window.set_focus", session, [](platform::WebWindow& w) { w.focus(); }));
  table.add(window_action("window.unminimize", session, [](platform::WebWindow& w) { w.unminimize(); }));
  table.add(window_action("window.toggle_maximize", session, [](platform::WebWindow& w) { w.toggle_maximize(); }));
  table.add(window_action("window.start_dragging", session, [](platform::WebWindow& w) { w.start_dragging(); }));
  // The answer also settles a close request held from before: false lets the window close, true
  // sends the page the close event.
  table.add(facility("window.listen_close", {{"listening", ArgType::Boolean}},
                     [&session](const Args& args) -> Result<Json> {
                       session.listen_close(args.boolean("listening"));
                       return Json(nullptr);
                     }));
  for (const auto& query : kQueries) table.add(window_query(query, session));
}

}  // namespace installer::shell
