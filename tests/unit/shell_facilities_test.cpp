// The shell facilities that need no toolkit: the path utilities (text only), the dialogs' buttons,
// the application information and page events.
#include <gtest/gtest.h>

#include "identity.hpp"
#include "shell/facilities/facility.hpp"
#include "shell/facilities/path_text.hpp"
#include "support/fake_window.hpp"

using namespace installer;
using namespace installer::shell;

namespace {

// The inherited table, session and outbox are built before this constructor runs, so the
// facilities are registered on the same objects the tests inspect.
struct Harness : installer::testing::SessionHarness {
  Harness() {
    register_path_facilities(table);
    register_app_facilities(table);
    register_dialog_facility(table, session);
    register_event_facilities(table, outbox);
  }
};

Json ok(Json value) { return {{"ok", true}, {"value", std::move(value)}}; }
Json refused(const std::string& text) { return {{"ok", false}, {"error", text}}; }

}  // namespace

// Only normalize resolves dots and doubled slashes; the other functions cut the text as given. For
// "/a//b/./../c/" it gives "/a/c/", keeping the final slash, while the base name is "c" and the
// directory stays "/a//b/./..".
TEST(PathText, WorksOnTheTextAsScriptAuthorsExpect) {
  namespace pt = path_text;
  struct Case { const char* path; const char* normalized; const char* base; const char* dir; const char* ext; bool absolute; };
  // The extension starts at the last dot of the base name, so "x.tar.gz" gives ".gz" and "file."
  // gives ".", but neither ".profile" nor ".." has one. An empty path normalizes to ".".
  const Case cases[] = {
      {"/a/b/c.txt", "/a/b/c.txt", "c.txt", "/a/b", ".txt", true},
      {"/a//b/./../c/", "/a/c/", "c", "/a//b/./..", "", true},
      {"a/b/..", "a", "..", "a/b", "", false},
      {"../../x.tar.gz", "../../x.tar.gz", "x.tar.gz", "../..", ".gz", false},
      {"/../x", "/x", "x", "/..", "", true},
      {"/", "/", "", "/", "", true},
      {"", ".", "", ".", "", false},
      {"name", "name", "name", ".", "", false},
      {".profile", ".profile", ".profile", ".", "", false},
      {"dir/file.", "dir/file.", "file.", "dir", ".", false},
      {"/Applications/Lumora Melodrift.app/", "/Applications/Lumora Melodrift.app/", "Lumora Melodrift.app", "/Applications", ".app", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pt::normalize(c.path), c.normalized) << c.path;
    EXPECT_EQ(pt::base_name(c.path), c.base) << c.path;
    EXPECT_EQ(pt::dir_name(c.path), c.dir) << c.path;
    EXPECT_EQ(pt::extension(c.path), c.ext) << c.path;
    EXPECT_EQ(pt::is_absolute(c.path), c.absolute) << c.path;
  }
  // A suffix is taken off only when something of the name is left.
  EXPECT_EQ(pt::base_name("/a/b.zip", ".zip"), "b");
  EXPECT_EQ(pt::base_name("/a/.zip", ".zip"), ".zip");
  EXPECT_EQ(pt::base_name("/a/b.zip", ".tar"), "b.zip");
}

TEST(ShellFacilities, PathUtilitiesAnswerThroughTheBridge) {
  Harness h;
  EXPECT_EQ(h.call("path.normalize", {{"path", "/a/./b/../c"}}), ok("/a/c"));
  EXPECT_EQ(h.call("path.basename", {{"path", "/x/y.zip"}, {"ext", ".zip"}}), ok("y"));
  EXPECT_EQ(h.call("path.dirname", {{"path", "/x/y.zip"}}), ok("/x"));
  EXPECT_EQ(h.call("path.extname", {{"path", "/x/y.zip"}}), ok(".zip"));
  EXPECT_EQ(h.call("path.is_absolute", {{"path", "x"}}), ok(false));
  // A wrong type is answered with an error that names the argument and the command; the number 3
  // is not converted to text.
  EXPECT_EQ(h.call("path.normalize", {{"path", 3}}),
            refused("invalid args `path` for command `path.normalize`: invalid type: integer `3`, expected a string"));
}

TEST(ShellFacilities, DialogsCarryTheirDefaultButtons) {
  Harness h;
  // cancel has no value when no cancel label reaches the window: dialog.message has none by
  // default and gets one when the caller passes cancelLabel.
  struct Case { const char* name; Json args; const char* ok; std::optional<std::string> cancel; };
  const Case cases[] = {
      {"dialog.message", Json::object(), "OK", std::nullopt},
      {"dialog.ask", Json::object(), "Yes", "No"},
      {"dialog.confirm", Json::object(), "OK", "Cancel"},
      {"dialog.ask", {{"okLabel", "Install"}, {"cancelLabel", "Later"}}, "Install", "Later"},
      {"dialog.message", {{"cancelLabel", "Close"}}, "OK", "Close"},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args["title"] = "T";
    args["message"] = "M";
    // False for dialog.confirm and true for the rest, so both answers are seen to come back from
    // the window unchanged.
    h.window.dialog_answer = std::string(c.name) != "dialog.confirm";
    EXPECT_EQ(h.call(c.name, args), ok(h.window.dialog_answer)) << c.name;
    // back() on an empty vector is undefined, so the test must stop here if no dialog was
    // recorded.
    ASSERT_FALSE(h.window.dialogs.empty());
    EXPECT_EQ(h.window.dialogs.back().ok_label, c.ok) << c.name;
    EXPECT_EQ(h.window.dialogs.back().cancel_label, c.cancel) << c.name;
    EXPECT_EQ(h.window.dialogs.back().message, "M");
  }
}

TEST(ShellFacilities, ApplicationInformation) {
  Harness h;
  EXPECT_EQ(h.call("app.bundle_type"), ok("app"));
  EXPECT_EQ(h.call("app.shell_version"), ok(identity::kShellVersion));
  EXPECT_EQ(h.call("app.version"), ok(identity::kVersion));
}

// Four messages give six items: e1 and e2 each put their event ahead of their answer, e3 names
// another target and gets only its answer, and e4 is refused for its empty name. The missing
// payload of e2 arrives as null.
TEST(ShellFacilities, EmittedEventsReachThePageBeforeTheAnswer) {
  Harness h;
  // Drops whatever is queued already, so that the list below holds these four messages' items
  // alone.
  h.outbox.drain();
  h.session.on_page_message(R"({"id":"e1","cmd":"event.emit","args":{"event":"step","payload":{"n":1}}})", installer::testing::kPageUrl);
  h.session.on_page_message(R"({"id":"e2","cmd":"event.emit_to","args":{"target":"main","event":"step"}})", installer::testing::kPageUrl);
  h.session.on_page_message(R"({"id":"e3","cmd":"event.emit_to","args":{"target":"other","event":"step"}})", installer::testing::kPageUrl);
  h.session.on_page_message(R"({"id":"e4","cmd":"event.emit","args":{"event":""}})", installer::testing::kPageUrl);
  std::vector<std::string> order;
  for (const auto& item : h.outbox.drain()) {
    if (item["kind"] == "event") {
      order.push_back("event:" + item["payload"].dump());
    } else {
      // An accepted answer is reduced to its id, a refused one to id and error, so one comparison
      // checks order and content together.
      order.push_back(item["id"].get<std::string>() + (item["ok"].get<bool>() ? "" : ":" + item["error"].get<std::string>()));
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"event:{\"n\":1}", "e1", "event:null", "e2", "e3",
                                             "e4:invalid args `event` for command `event.emit`: an event needs a name"}));
}
