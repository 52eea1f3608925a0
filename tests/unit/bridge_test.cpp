/*
 * Tests the path of a page's call through the bridge: the Dispatcher looks the name up in the
 * CommandTable, checks the arguments against the declared parameters, runs the handler and
 * delivers its result. The first tests use a callback and look at a single result. The later ones
 * go through an Outbox, which queues messages and answers, ties them to a page load by an epoch
 * and hands them over in batches when drained.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "bridge/dispatcher.hpp"

using namespace installer;

namespace {

// The dispatcher is built from the table and the runtime, so both must be declared before it.
// Tests add commands after that point, and the dispatcher still finds them.
struct Harness {
  CommandTable table;
  TaskRuntime runtime{2};
  Dispatcher dispatcher{table, runtime};

  // Turns the callback into a blocking call. The callback holds a reference to the local promise,
  // which is valid because get() does not return before the result is set. Channel messages are
  // discarded here.
  Result<Json> call(const std::string& name, const Json& args) {
    std::promise<Result<Json>> done;
    auto future = done.get_future();
    dispatcher.dispatch(name, args, [](ChannelId, Json) {}, [&](Result<Json> r) { done.set_value(std::move(r)); });
    return future.get();
  }
};

// The handler ignores its arguments and succeeds, so a rejection seen in a test comes from the
// checks made before it.
CommandSpec echo(std::string name, std::vector<Param> params, Runs runs = Runs::MainThread) {
  return {std::move(name), std::move(params), runs, [](const Args&) -> Result<Json> { return Json("ran"); }};
}

}  // namespace

TEST(Bridge, RejectsUnknownAndDifferentlyCasedNames) {
  Harness h;
  h.table.add(echo("get_env", {{"name", ArgType::String}}));
  struct Case { const char* name; const char* text; };
  // Only get_env is registered. Get_Env differs in case alone and is still not found, and the
  // error repeats the name as the caller wrote it.
  for (auto c : {Case{"uninstall_win", "Command uninstall_win not found"}, Case{"Get_Env", "Command Get_Env not found"}}) {
    auto r = h.call(c.name, Json{{"name", "HOME"}});
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error().text, c.text);
  }
}

TEST(Bridge, ArgumentRejectionsNameTheFirstBadArgumentInTableOrder) {
  Harness h;
  h.table.add(echo("fs_mkdir", {{"path", ArgType::String}, {"recursive", ArgType::Boolean}}));
  struct Case { Json args; std::string text; };
  // The empty object lacks both arguments but only path is reported, because it is declared first.
  // In the third case path is present with the wrong type, which is named even though recursive is
  // fine.
  const Case cases[] = {
      {Json{{"path", "/tmp/x"}}, "invalid args `recursive` for command `fs_mkdir`: command fs_mkdir missing required key recursive"},
      {Json::object(), "invalid args `path` for command `fs_mkdir`: command fs_mkdir missing required key path"},
      {Json{{"path", 5}, {"recursive", true}}, "invalid args `path` for command `fs_mkdir`: invalid type: integer `5`, expected a string"},
      {Json{{"path", "/x"}, {"recursive", "yes"}}, "invalid args `recursive` for command `fs_mkdir`: invalid type: string \"yes\", expected a boolean"},
  };
  for (const auto& c : cases) {
    auto r = h.call("fs_mkdir", c.args);
    ASSERT_FALSE(r.ok()) << c.args.dump();
    EXPECT_EQ(r.error().text, c.text);
  }
}

TEST(Bridge, OptionalArgumentsMayBeAbsentOrNullAndExtraMembersAreIgnored) {
  Harness h;
  h.table.add({"download",
               {{"url", ArgType::String}, {"headers", ArgType::StringMap}, {"body", ArgType::OptionalString},
                {"noProxy", ArgType::OptionalBoolean}},
               Runs::Background,
               [](const Args& a) -> Result<Json> {
                 // The fallback text and has_value() make "not given" visible in the result, so
                 // absent and null can be compared below.
                 return Json{{"body", a.optional_string("body").value_or("<none>")},
                             {"noProxy", a.optional_boolean("noProxy").has_value()}};
               }});
  // The id member is not a declared parameter and must not cause a rejection.
  auto absent = h.call("download", Json{{"url", "u"}, {"headers", Json::object()}, {"id", 7}});
  ASSERT_TRUE(absent.ok());
  EXPECT_EQ(absent.value(), (Json{{"body", "<none>"}, {"noProxy", false}}));
  auto nulls = h.call("download", Json{{"url", "u"}, {"headers", Json::object()}, {"body", nullptr}, {"noProxy", nullptr}});
  ASSERT_TRUE(nulls.ok());
  EXPECT_EQ(nulls.value(), (Json{{"body", "<none>"}, {"noProxy", false}}));
  // An empty headers object is accepted above, but leaving headers out is an error: a StringMap is
  // required.
  auto missing_headers = h.call("download", Json{{"url", "u"}});
  ASSERT_FALSE(missing_headers.ok());
  EXPECT_EQ(missing_headers.error().text,
            "invalid args `headers` for command `download`: command download missing required key headers");
}

// A byte count (http.fetch's maxBodySize): absent or null is not given; anything but a whole number
// from 0 up is refused in the decoder's words.
TEST(Bridge, OptionalSizeTakesWholeNumbersFromZeroUp) {
  Harness h;
  h.table.add({"http.fetch", {{"maxBodySize", ArgType::OptionalSize}}, Runs::MainThread, [](const Args& a) -> Result<Json> {
                 auto size = a.optional_size("maxBodySize");
                 return size ? Json(*size) : Json("none");
               }});
  struct Case {
    Json args;
    Json value;         // when accepted
    std::string error;  // the reason, when refused
  };
  // The wording separates two failures: -1 is an integer outside the range, an invalid value,
  // while 1.5, text and booleans are an invalid type.
  const Case cases[] = {
      {Json::object(), "none", ""},
      {Json{{"maxBodySize", nullptr}}, "none", ""},
      {Json{{"maxBodySize", 0}}, 0, ""},
      {Json::parse(R"({"maxBodySize": 1048576})"), 1048576, ""},
      {Json::parse(R"({"maxBodySize": -1})"), nullptr, "invalid value: integer `-1`, expected a non-negative integer"},
      {Json::parse(R"({"maxBodySize": 1.5})"), nullptr,
       "invalid type: floating point `1.5`, expected a non-negative integer"},
      {Json{{"maxBodySize", "1024"}}, nullptr, "invalid type: string \"1024\", expected a non-negative integer"},
      {Json{{"maxBodySize", true}}, nullptr, "invalid type: boolean `true`, expected a non-negative integer"},
  };
  for (const auto& c : cases) {
    auto r = h.call("http.fetch", c.args);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.args.dump() << ": " << r.error().text;
      EXPECT_EQ(r.value(), c.value);
    } else {
      ASSERT_FALSE(r.ok()) << c.args.dump();
      EXPECT_EQ(r.error().text, "invalid args `maxBodySize` for command `http.fetch`: " + c.error);
    }
  }
}

// A withheld facility name gets the ACL refusal instead of "not found", although nothing is
// registered under it. Registering a command with Origin::Facility throws both for a withheld name
// and for an unknown one, and the refusal stays the same afterwards.
TEST(Bridge, FacilityNotGrantedIsRefusedByAclAndCannotBeRegistered) {
  Harness h;
  auto r = h.call("clipboard.read_text", Json::object());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text, "Command clipboard.read_text not allowed by ACL");

  auto withheld = echo("clipboard.read_text", {});
  withheld.origin = Origin::Facility;
  EXPECT_THROW(h.table.add(withheld), std::logic_error);
  auto unknown = echo("clipboard.read_everything", {});
  unknown.origin = Origin::Facility;
  EXPECT_THROW(h.table.add(unknown), std::logic_error);
  EXPECT_EQ(h.call("clipboard.read_text", Json::object()).error().text, "Command clipboard.read_text not allowed by ACL");
}

// An exception from a background handler must come back as an error carrying its what() text;
// otherwise the caller would wait forever.
TEST(Bridge, ThrowingCommandBecomesARejection) {
  Harness h;
  h.table.add({"boom", {}, Runs::Background, [](const Args&) -> Result<Json> { throw std::runtime_error("broke"); }});
  auto r = h.call("boom", Json::object());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text, "broke");
}

TEST(Bridge, ConcurrentBackgroundCommandsKeepTheirOwnChannelsAndAnswerAfterTheirMessages) {
  Harness h;
  h.table.add({"count", {{"n", ArgType::String}, {"onProgress", ArgType::Channel}}, Runs::Background,
               [](const Args& a) -> Result<Json> {
                 for (int i = 0; i < 500; ++i) a.send(a.channel("onProgress"), Json{{"n", a.string("n")}, {"i", i}});
                 return Json(nullptr);
               }});
  Outbox outbox(64);  // small, so the senders really wait for the drain
  std::atomic<bool> stop{false};
  std::vector<Json> seen;
  std::mutex seen_mutex;
  // Plays the page's part by emptying the outbox repeatedly. Without it the two commands, with
  // 1000 messages between them, would stay blocked on the 64-entry limit.
  std::thread drainer([&] {
    while (!stop) {
      auto batch = outbox.drain();
      std::lock_guard lock(seen_mutex);
      seen.insert(seen.end(), batch.begin(), batch.end());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  h.dispatcher.dispatch_to_page(outbox, "a", "count", Json{{"n", "a"}, {"onProgress", {{"__channel__", 1}}}});
  h.dispatcher.dispatch_to_page(outbox, "b", "count", Json{{"n", "b"}, {"onProgress", {{"__channel__", 2}}}});
  for (int tries = 0; tries < 5000; ++tries) {
    {
      std::lock_guard lock(seen_mutex);
      // Two commands send 500 messages and one answer each: 2 * 500 + 2 = 1002. The loop gives up
      // after 5000 waits of 2 ms, roughly ten seconds, so a lost item fails the test instead of
      // hanging it.
      if (seen.size() == 1002) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stop = true;
  // The join comes before the assertion because a failed ASSERT returns at once, and destroying a
  // thread that is still joinable ends the program. After it, seen can be read without the lock.
  drainer.join();
  ASSERT_EQ(seen.size(), 1002u);
  std::map<std::string, int> next{{"a", 0}, {"b", 0}};
  std::map<std::string, bool> answered;
  for (const auto& item : seen) {
    if (item["kind"] == "answer") {
      answered[item["id"]] = true;
      // next counts the messages seen so far for this call, so an answer that overtook even one of
      // them would find less than 500.
      EXPECT_EQ(next[item["id"]], 500) << "answer before its messages";
      continue;
    }
    const std::string n = item["message"]["n"];
    EXPECT_EQ(item["channel"], n == "a" ? 1 : 2);
    // Expects 0, 1, 2 and so on for each caller separately, which catches lost, repeated and
    // reordered messages while the two streams may interleave freely.
    EXPECT_EQ(item["message"]["i"], next[n]++);
  }
  EXPECT_TRUE(answered["a"] && answered["b"]);
}

// Long commands learn that their page load is over, by a new load or by the window's end.
TEST(Bridge, ACallIsAbandonedOnceItsPageLoadIsOver) {
  Outbox outbox;  // outlives the workers, which answer into it
  Harness h;
  std::promise<bool> before, after;
  std::promise<void> release;
  auto released = release.get_future().share();
  // The command samples abandoned() twice, with a wait between. Reading the first sample proves
  // that the command is running before new_page() is called, and release is set only afterwards,
  // so the second sample must see the change without any sleeping.
  h.table.add({"wait", {}, Runs::Background, [&](const Args& a) -> Result<Json> {
                 before.set_value(a.abandoned());
                 released.wait();
                 after.set_value(a.abandoned());
                 return Json(nullptr);
               }});
  h.dispatcher.dispatch_to_page(outbox, "a", "wait", Json::object());
  EXPECT_FALSE(before.get_future().get());
  outbox.new_page();
  release.set_value();
  EXPECT_TRUE(after.get_future().get());

  // This epoch is taken after new_page(), so it belongs to the current load and is not gone until
  // close() ends it.
  const auto epoch = outbox.epoch();
  EXPECT_FALSE(outbox.is_gone(epoch));
  outbox.close();
  EXPECT_TRUE(outbox.is_gone(epoch));
}

TEST(Bridge, AnswersForAnEarlierPageLoadAreDropped) {
  Outbox outbox;
  const auto old_epoch = outbox.epoch();
  outbox.new_page();
  // The answer and the message both carry the epoch from before new_page(), so neither may reach
  // the new page; only the answer with the current epoch is left in the batch.
  outbox.answer(old_epoch, "stale", Json(1));
  outbox.message(old_epoch, 3, Json(2));
  outbox.answer(outbox.epoch(), "fresh", Json(3));
  auto batch = outbox.drain();
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0]["id"], "fresh");
}
