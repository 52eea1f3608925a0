// The window's and the clipboard's facilities as the page calls them, against a fake window: each
// query's answer from one known state, actions reaching the window, a window already gone, and text
// the clipboard must not take.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/system_text.hpp"
#include "shell/facilities/facility.hpp"
#include "support/fake_window.hpp"

using namespace installer;
using installer::testing::SessionHarness;

namespace {

// Values that are easily mixed up differ, so a query answering from the wrong field fails: the
// outer frame is 28 taller than the inner one (428 against 400) and starts 28 higher (200 against
// 228). Neighbouring flags alternate for the same reason, even where a real window would hardly
// combine them.
platform::WindowState known_state() {
  platform::WindowState state;
  state.title = "Installer";
  state.inner_size = {600, 400};
  state.outer_size = {600, 428};
  state.inner_position = {340, 228};
  state.outer_position = {340, 200};
  state.scale_factor = 2;
  state.theme = platform::WindowState::Theme::Dark;
  state.visible = true;
  state.focused = false;
  state.minimized = true;
  state.maximized = false;
  state.fullscreen = true;
  state.resizable = false;
  state.decorated = true;
  // The order matters, as current_monitor and primary_monitor are indices into this list. Left
  // starts at x -1920, so a position that lost its sign would show.
  state.monitors = {{"Left", {-1920, 0}, {1920, 1080}, 1}, {"Built-in", {0, 0}, {1280, 800}, 2}};
  state.current_monitor = 0;
  state.primary_monitor = 1;
  state.cursor_position = {12.5, -3};
  return state;
}

// A session with the window and clipboard facilities registered in its table. The clipboard writer
// captures this, so an instance must stay where it was built; each test makes its own.
struct Facilities : SessionHarness {
  std::vector<std::string> written;  // what reached the clipboard
  Facilities() {
    shell::register_window_facilities(table, session);
    // The writer accepts whatever it is given, so a refusal in a test comes from the facility and
    // not from here.
    shell::register_clipboard_facility(table, [this](const std::string& text) -> Status {
      written.push_back(text);
      return success();
    });
    window.snapshot = known_state();
  }
};

Json ok(Json value) { return {{"ok", true}, {"value", std::move(value)}}; }

const Json kLeft = Json::parse(R"({"name":"Left","position":{"x":-1920,"y":0},"size":{"width":1920,"height":1080},"scale_factor":1})");
const Json kBuiltIn = Json::parse(R"({"name":"Built-in","position":{"x":0,"y":0},"size":{"width":1280,"height":800},"scale_factor":2})");

}  // namespace

TEST(WindowFacilities, EachQueryAnswersItsPartOfTheWindowsState) {
  // Braces holding only name and value pairs become JSON objects. Numbers compare by value, so the
  // 2 expected for the scale factor also matches 2.0.
  const std::pair<const char*, Json> cases[] = {
      {"window.title", "Installer"},
      {"window.inner_size", {{"width", 600}, {"height", 400}}},
      {"window.outer_size", {{"width", 600}, {"height", 428}}},
      {"window.inner_position", {{"x", 340}, {"y", 228}}},
      {"window.outer_position", {{"x", 340}, {"y", 200}}},
      {"window.scale_factor", 2},
      {"window.theme", "dark"},
      {"window.is_visible", true},
      {"window.is_focused", false},
      {"window.is_minimized", true},
      {"window.is_maximized", false},
      {"window.is_fullscreen", true},
      {"window.is_resizable", false},
      {"window.is_decorated", true},
      {"window.current_monitor", kLeft},
      {"window.primary_monitor", kBuiltIn},
      {"window.available_monitors", Json::array({kLeft, kBuiltIn})},
      {"window.cursor_position", {{"x", 12.5}, {"y", -3}}},
  };
  Facilities h;
  for (const auto& [name, expected] : cases) EXPECT_EQ(h.call(name), ok(expected)) << name;
}

TEST(WindowFacilities, WhatTheSystemDoesNotNameIsNull) {
  Facilities h;
  h.window.snapshot.theme = platform::WindowState::Theme::Light;
  h.window.snapshot.current_monitor = std::nullopt;  // a window on no display
  // The list has two monitors, so 7 must be checked against its size before it is used.
  h.window.snapshot.primary_monitor = 7;              // an index the list does not have
  EXPECT_EQ(h.call("window.theme"), ok("light"));
  EXPECT_EQ(h.call("window.current_monitor"), ok(nullptr));
  EXPECT_EQ(h.call("window.primary_monitor"), ok(nullptr));
  // Having no monitors is an empty array, not null.
  h.window.snapshot.monitors.clear();
  EXPECT_EQ(h.call("window.available_monitors"), ok(Json::array()));
}

TEST(WindowFacilities, ToggleMaximizeReachesTheWindow) {
  Facilities h;
  EXPECT_EQ(h.call("window.toggle_maximize"), ok(nullptr));
  // The trace also keeps the order: the window is toggled before the answer is sent to the page.
  EXPECT_EQ(h.window.trace, "load show toggle_maximize send[c]");
}

TEST(WindowFacilities, AWindowAlreadyGoneAnswersNull) {
  Facilities h;
  h.session.on_window_destroyed();
  // Nothing reaches the page any more either, so the facility is run as the dispatcher would.
  for (const char* name : {"window.title", "window.inner_size", "window.is_visible", "window.available_monitors",
                           "window.toggle_maximize"}) {
    auto answer = h.table.find(name)->run(Args(Json::object(), {}));
    ASSERT_TRUE(answer) << name;
    // Run directly, a facility gives the bare value, without the ok and value wrapping that call
    // returns.
    EXPECT_EQ(*answer, Json(nullptr)) << name;
  }
  EXPECT_EQ(h.window.trace, "load show quit");  // nothing was done to the window
}

TEST(ClipboardFacility, WritesTextAndRefusesTextWithANul) {
  Facilities h;
  EXPECT_EQ(h.call("clipboard.write_text", {{"text", "Lumora ✓\nzweite Zeile"}}), ok(nullptr));
  // The length 9 is needed (3 + 1 + 5 characters): built from the literal alone, the string would
  // end at the NUL as "cut".
  EXPECT_EQ(h.call("clipboard.write_text", {{"text", std::string("cut\0short", 9)}}),
            (Json{{"ok", false}, {"error", kNulByteText}}));
  // Only the first text is here, unchanged with its line break, so the refused one was stopped
  // before the writer and not cut short.
  EXPECT_EQ(h.written, std::vector<std::string>{"Lumora ✓\nzweite Zeile"});
  EXPECT_EQ(h.call("clipboard.read_text"),
            (Json{{"ok", false}, {"error", "Command clipboard.read_text not allowed by ACL"}}));
}
