// The window's permissions (config/shell_grants.hpp) as the page meets them: with every facility the
// window registers and every host command in the table, each built-in operation name answers from the
// one table of grants: a granted one runs, a withheld one is "not allowed by ACL", and any other
// name is "not found".
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "commands/register.hpp"
#include "config/shell_grants.hpp"
#include "shell/facilities/facility.hpp"
#include "support/fake_window.hpp"

using namespace installer;
using namespace installer::shell;
using config::Grant;

namespace {

// The window's command table as run_window_shell builds it, on a fake window, clipboard and opener.
struct Window : installer::testing::SessionHarness {
  Window() {
    register_host_commands(table);
    register_window_facilities(table, session);
    register_dialog_facility(table, session);
    // The opener's own registration needs the desktop's hook, which unit tests do not link: a
    // stand-in under its name.
    table.add(facility("opener.open_url", {{"url", ArgType::String}},
                       [](const Args&) -> Result<Json> { return Json(nullptr); }));
    register_path_facilities(table);
    register_app_facilities(table);
    register_clipboard_facility(table, [](const std::string&) -> Status { return success(); });
    register_event_facilities(table, outbox);
  }
};

const std::string kAcl = " not allowed by ACL";
const std::string kNotFound = " not found";

}  // namespace

TEST(ShellGrants, EachNameAnswersFromTheOneTable) {
  Window w;
  struct Case {
    const char* name;
    Json args;
    Json answer;  // {"ok": …, "value"/"error": …}
  };
  const auto ok = [](Json value) { return Json{{"ok", true}, {"value", std::move(value)}}; };
  const auto refused = [](const std::string& name, const std::string& why) {
    return Json{{"ok", false}, {"error", "Command " + name + why}};
  };
  const Case cases[] = {
      // Granted, the three beyond the window's planned list among them.
      {"window.show", Json::object(), ok(nullptr)},
      {"window.set_focus", Json::object(), ok(nullptr)},
      {"window.unminimize", Json::object(), ok(nullptr)},
      {"window.hide", Json::object(), ok(nullptr)},
      {"app.version", Json::object(), ok("0.1.12")},
      {"path.basename", {{"path", "/a/b.zip"}}, ok("b.zip")},
      // Withheld: refused before any argument is looked at.
      {"window.set_size", {{"width", 10}, {"height", 10}}, refused("window.set_size", kAcl)},
      {"window.minimize", Json::object(), refused("window.minimize", kAcl)},
      {"window.set_title", {{"title", "x"}}, refused("window.set_title", kAcl)},
      {"window.create", Json::object(), refused("window.create", kAcl)},
      {"webview.create", Json::object(), refused("webview.create", kAcl)},
      {"clipboard.read_text", Json::object(), refused("clipboard.read_text", kAcl)},
      {"shell.execute", {{"program", "/bin/sh"}}, refused("shell.execute", kAcl)},
      {"shell.spawn", {{"program", "/bin/sh"}}, refused("shell.spawn", kAcl)},
      {"dialog.open", Json::object(), refused("dialog.open", kAcl)},
      {"dialog.save", Json::object(), refused("dialog.save", kAcl)},
      {"opener.open_path", {{"path", "/etc/passwd"}}, refused("opener.open_path", kAcl)},
      {"app.hide", Json::object(), refused("app.hide", kAcl)},
      // Not an operation of the shell: not found, exact and case-sensitive like every name.
      {"window.fly", Json::object(), refused("window.fly", kNotFound)},
      {"Window.set_size", Json::object(), refused("Window.set_size", kNotFound)},
      {"window.set_size ", Json::object(), refused("window.set_size ", kNotFound)},
      {"fs.remove", Json::object(), refused("fs.remove", kNotFound)},
      {"set_size", Json::object(), refused("set_size", kNotFound)},
      {"", Json::object(), refused("", kNotFound)},
  };
  for (const auto& c : cases) EXPECT_EQ(w.call(c.name, c.args), c.answer) << c.name;
}

TEST(ShellGrants, EveryGrantedNameIsOfferedAndEveryWithheldOneRefused) {
  Window w;
  int granted = 0, withheld = 0;
  for (const auto& operation : config::kShellOperations) {
    const std::string name(operation.name);
    SCOPED_TRACE(name);
    const CommandSpec* offered = w.table.find(name);
    if (operation.grant == Grant::Granted) {
      ++granted;
      ASSERT_NE(offered, nullptr) << "granted but not offered by the window";
      EXPECT_EQ(offered->origin, Origin::Facility);
    } else {
      ++withheld;
      EXPECT_EQ(offered, nullptr);
      EXPECT_EQ(w.call(name), (Json{{"ok", false}, {"error", "Command " + name + kAcl}}));
    }
  }
  EXPECT_GT(granted, 40);
  EXPECT_GT(withheld, 50);
}

TEST(ShellGrants, OnlyGrantedNamesCanBeRegisteredAsFacilities) {
  CommandTable table;
  const auto run = [](const Args&) -> Result<Json> { return Json(nullptr); };
  EXPECT_NO_THROW(table.add(facility("window.show", {}, run)));
  for (const char* name : {"window.set_size", "shell.execute", "window.fly", "Window.show"})
    EXPECT_THROW(table.add(facility(name, {}, run)), std::logic_error) << name;
  // The host's own commands are not governed by the list.
  EXPECT_NO_THROW(table.add({"get_env", {}, Runs::MainThread, run}));
}

TEST(ShellGrants, TheTableNamesEachOperationOnce) {
  for (std::size_t i = 0; i < std::size(config::kShellOperations); ++i)
    for (std::size_t j = i + 1; j < std::size(config::kShellOperations); ++j)
      EXPECT_NE(config::kShellOperations[i].name, config::kShellOperations[j].name);
}
