// The page session against a fake window: the sequences of events that otherwise only the real
// window reaches (new documents while a batch is in flight, close requests, lost web processes), and
// what the session answers to the page's messages.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_window.hpp"

using namespace installer;
using namespace installer::shell;
using installer::testing::kPageUrl;

namespace {

// The session on its fake window, with two commands of its own and a vocabulary of steps.
struct Harness : installer::testing::SessionHarness {
  Harness() {
    table.add({"echo", {{"value", ArgType::Json}}, Runs::MainThread,
               [](const Args& args) -> Result<Json> { return args.json("value"); }});
    table.add({"listen", {}, Runs::MainThread, [this](const Args&) -> Result<Json> {
                 session.listen_close(true);
                 return Json(nullptr);
               }});
    table.add({"unlisten", {}, Runs::MainThread, [this](const Args&) -> Result<Json> {
                 session.listen_close(false);
                 return Json(nullptr);
               }});
  }

  // Runs one step of a sequence: a call from the page ("call:<id>"), "listen" (the page listens for
  // close requests), "unlisten" (the page says it does not), "turn", "commit" (a new document),
  // "complete" (the oldest evaluation sent completes), "close" (the window manager asks; the answer
  // is traced), "request_close" (the page asks), "expire" (the time of the oldest task posted for later
  // has passed) or "lose" (the web process dies).
  void step(const std::string& what) {
    if (what.rfind("call:", 0) == 0) {
      const Json call{{"id", what.substr(5)}, {"cmd", "echo"}, {"args", {{"value", 1}}}};
      session.on_page_message(call.dump(), kPageUrl);
    } else if (what == "listen" || what == "unlisten") {
      session.on_page_message(Json{{"id", what}, {"cmd", what}}.dump(), kPageUrl);
    } else if (what == "expire") {
      expire();
    } else if (what == "turn") {
      turn();
    } else if (what == "commit") {
      session.on_page_committed();
    } else if (what == "complete") {
      auto done = std::move(window.pending.front());
      window.pending.erase(window.pending.begin());
      done(std::nullopt);
    } else if (what == "close") {
      window.note(session.on_close_requested() ? "closes" : "stays");
    } else if (what == "request_close") {
      session.request_close();
    } else if (what == "lose") {
      session.on_web_process_lost(platform::WebWindowEvents::Loss::Crashed);
    } else {
      FAIL() << "unknown step " << what;
    }
  }
};

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < line.size();) {
    const auto end = std::min(line.find(' ', at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace

TEST(PageSession, EventSequences) {
  struct Case {
    const char* name;
    const char* steps;
    const char* trace;  // after "load show", which every session starts with
  };
  const Case cases[] = {
      {"one batch in flight at a time; the next goes when it completes",
       "call:a turn call:b call:c turn complete turn complete", "send[a] send[b,c]"},
      {"a new document while a batch is in flight: the old load's queue is dropped and the new "
       "document's batch goes at once, since the replaced one may never complete",
       "call:a turn call:b commit call:c turn", "send[a] send[c]"},
      {"the replaced document's late completion does not release the new document's batch",
       "call:a turn commit call:c turn complete call:d turn", "send[a] send[c]"},
      {"a close while the page listens goes to the page; the window stays",
       "listen turn complete close turn", "send[listen] stays send[close-requested]"},
      {"the page asking to close while it listens goes to the page too",
       "listen turn complete request_close turn", "send[listen] send[close-requested]"},
      {"a close while nobody listens lets the window close", "unlisten turn complete close",
       "send[unlisten] closes"},
      {"a close before the page has said whether it listens is held, then goes to the page once it listens",
       "close turn listen turn", "stays send[close-requested,listen]"},
      {"a held close closes the window once the page says it does not listen", "close unlisten turn",
       "stays destroy quit"},
      {"a held close closes the window when the page says nothing in time", "close turn expire",
       "stays destroy quit"},
      {"a second close while one is held is the same request; the limit of a released hold ends nothing",
       "close close listen turn complete expire", "stays stays send[close-requested,listen]"},
      {"the limit of an earlier hold does not end a later one",
       "close listen turn complete commit close expire close expire",
       "stays send[close-requested,listen] stays stays destroy quit"},
      {"the page asking to close while nobody listens destroys the window on the next turn",
       "request_close turn call:a turn request_close turn", "destroy quit"},
      {"a new document has not said whether it listens: a close waits for it",
       "listen turn complete commit close listen turn", "send[listen] stays send[close-requested,listen]"},
      {"a close held across a new document goes to the document that listens",
       "close commit listen turn", "stays send[close-requested,listen]"},
      {"a lost web process gets the page loaded again, three times at most", "lose lose lose lose",
       "load load load"},
      {"what was queued for the lost document goes nowhere, not into the document loaded after it",
       "call:a lose turn commit call:b turn", "load send[b]"},
      {"a lost document no longer listens: a close waits for the page loaded after it",
       "listen turn complete lose close turn commit listen turn",
       "send[listen] load stays send[close-requested,listen]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    for (const auto& step : words(c.steps)) h.step(step);
    EXPECT_EQ(h.window.trace, std::string("load show ") + c.trace);
  }
}

namespace {

// The batch that refuses call `id` as malformed, for `reason`.
std::string refused(const std::string& id, const std::string& reason) {
  return Json::array({{{"kind", "answer"}, {"id", id}, {"ok", false}, {"error", "malformed call: " + reason}}}).dump();
}

}  // namespace

TEST(PageSession, AnswersEveryCallThatNamesItsId) {
  const auto nested = [](int levels) {
    return R"({"id":"deep","cmd":"echo","args":{"value":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}}";
  };
  struct Case {
    const char* name;
    std::string message;
    std::string origin;
    std::string answer;  // the batch sent, or "" when nothing is answered
  };
  const Case cases[] = {
      {"a lone surrogate reads as U+FFFD", R"({"id":"s","cmd":"echo","args":{"value":"a\udc00b\ud800"}})", kPageUrl,
       R"([{"kind":"answer","id":"s","ok":true,"value":"a�b�"}])"},
      {"a surrogate pair stays one character", R"({"id":"p","cmd":"echo","args":{"value":"\ud83d\ude00\\udc00"}})",
       kPageUrl, R"([{"kind":"answer","id":"p","ok":true,"value":"😀\\udc00"}])"},
      {"arguments 128 levels deep run", nested(128), kPageUrl,
       R"([{"kind":"answer","id":"deep","ok":true,"value":)" + std::string(127, '[') + std::string(127, ']') + "}]"},
      {"arguments 129 levels deep are refused", nested(129), kPageUrl,
       R"([{"kind":"answer","id":"deep","ok":false,"error":"invalid args for command `echo`: nested deeper than 128 levels"}])"},
      {"arguments 100,000 levels deep are refused", nested(100000), kPageUrl,
       R"([{"kind":"answer","id":"deep","ok":false,"error":"invalid args for command `echo`: nested deeper than 128 levels"}])"},
      {"a command that is not a string is refused", R"({"id":"m","cmd":7})", kPageUrl,
       R"([{"kind":"answer","id":"m","ok":false,"error":"malformed call: `cmd` must be a string"}])"},
      {"no arguments read as an empty object", R"({"id":"n","cmd":"echo"})", kPageUrl,
       R"([{"kind":"answer","id":"n","ok":true,"value":null}])"},
      {"without an id nothing can be answered", R"({"cmd":"echo","args":{"value":1}})", kPageUrl, ""},
      // Each way the JSON library fails to read a text: refused with its reason when the id came
      // first, ignored when it did not (the page's own calls put the id first).
      {"syntax: the text ends early", R"({"id":"x","cmd":"echo",)", kPageUrl,
       refused("x", "parse error at line 1, column 24: syntax error while parsing object key - unexpected end of input; "
                    "expected string literal")},
      {"syntax: a control character in a string", "{\"id\":\"c\",\"cmd\":\"echo\",\"args\":{\"value\":\"a\x01\"}}", kPageUrl,
       refused("c", "parse error at line 1, column 42: syntax error while parsing value - invalid string: control "
                    "character U+0001 (SOH) must be escaped to \\u0001; last read: '\"a<U+0001>'")},
      {"syntax: a bad escape", R"({"id":"e","cmd":"echo","args":{"value":"\u12"}})", kPageUrl,
       refused("e", "parse error at line 1, column 45: syntax error while parsing value - invalid string: '\\u' must be "
                    "followed by 4 hex digits; last read: '\"\\u12\"'")},
      {"syntax before the id", R"({"cmd":"echo",,"id":"x"})", kPageUrl, ""},
      {"number range: 1e400", R"({"id":"big","cmd":"echo","args":{"value":1e400}})", kPageUrl,
       refused("big", "number overflow parsing '1e400'")},
      {"number range: -1e400", R"({"id":"big","cmd":"echo","args":{"value":[0,-1e400]}})", kPageUrl,
       refused("big", "number overflow parsing '-1e400'")},
      {"number range: an integer of 310 digits", R"({"id":"long","cmd":"echo","args":{"value":1)" + std::string(309, '0') + "}}",
       kPageUrl, refused("long", "number overflow parsing '1" + std::string(309, '0') + "'")},
      {"number range: before the id", R"({"args":{"value":1e400},"id":"x","cmd":"echo"})", kPageUrl, ""},
      {"a number below the double's range reads as zero", R"({"id":"small","cmd":"echo","args":{"value":1e-400}})",
       kPageUrl, R"([{"kind":"answer","id":"small","ok":true,"value":0.0}])"},
      {"an id that is not a string, before the failure", R"({"id":7,"cmd":"echo",)", kPageUrl, ""},
      {"a later id that is not a string replaces the first", R"({"id":"x","id":null,"cmd":"echo",)", kPageUrl, ""},
      {"an id inside the arguments is not the call's", R"({"args":{"id":"x"},"cmd":"echo",)", kPageUrl, ""},
      // Encoding: what the web view hands over as ill-formed UTF-8 reads as U+FFFD; a raw lone
      // surrogate, as the web engine encodes it, gives what its escaped form gives.
      {"encoding: a raw lone surrogate reads as one U+FFFD", "{\"id\":\"r\",\"cmd\":\"echo\",\"args\":{\"value\":\"a\xED\xB0\x80" "b\xED\xA0\x80\"}}",
       kPageUrl, R"([{"kind":"answer","id":"r","ok":true,"value":"a�b�"}])"},
      {"encoding: other ill-formed bytes read as U+FFFD", "{\"id\":\"b\",\"cmd\":\"echo\",\"args\":{\"value\":\"\xFF\xF0\x9F\x98\"}}",
       kPageUrl, R"([{"kind":"answer","id":"b","ok":true,"value":"��"}])"},
      {"encoding: an ill-formed byte outside a string is a syntax error", "{\"id\":\"o\",\"cmd\":\"echo\"\xFF}", kPageUrl,
       refused("o", "parse error at line 1, column 23: syntax error while parsing object - invalid literal; last read: "
                    "'\"echo\"�'; expected '}'")},
      {"another origin is not answered", R"({"id":"o","cmd":"echo","args":{"value":1}})", "https://example.com/", ""},
      {"nor is the page's host on another port", R"({"id":"o","cmd":"echo","args":{"value":1}})",
       "app://localhost:8080/index.html", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.session.on_page_message(c.message, c.origin);
    h.turn();
    EXPECT_EQ(h.window.batches, c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.answer});
  }
}

// Every channel message reaches the page, exactly once and in order, however the batches fall: a
// sender far ahead of a slow page (a full outbox makes it wait) and batches that grow meanwhile.
TEST(PageSession, EveryChannelMessageReachesThePageOnceAndInOrder) {
  constexpr std::uint64_t kMessages = 50000;
  Harness h;
  h.table.add({"count", {{"onProgress", ArgType::Channel}}, Runs::Background, [](const Args& args) -> Result<Json> {
                 std::string text;
                 for (std::uint64_t i = 1; i <= kMessages; ++i) {
                   text = R"({"i":)";
                   append_json_number(text, i);
                   text += '}';
                   args.send_text(args.channel("onProgress"), text);
                 }
                 return Json(nullptr);
               }});
  h.session.on_page_message(R"({"id":"n","cmd":"count","args":{"onProgress":{"__channel__":5}}})", kPageUrl);
  std::uint64_t next = 1;
  std::size_t batches = 0;
  bool answered = false;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !answered && std::chrono::steady_clock::now() < until;) {
    h.turn();
    if (h.window.batches.empty()) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      h.expire();  // the pump holds batches of messages only for a moment
      continue;
    }
    for (const auto& item : Json::parse(h.window.batches.front())) {
      if (item["kind"] == "answer") {
        answered = true;
        continue;
      }
      ASSERT_FALSE(answered) << "a message after the answer";
      ASSERT_EQ(item["channel"], 5);
      ASSERT_EQ(item["message"]["i"], next) << "lost, repeated or out of order";
      ++next;
    }
    ++batches;
    h.window.batches.erase(h.window.batches.begin());
    h.step("complete");
  }
  EXPECT_TRUE(answered);
  EXPECT_EQ(next - 1, kMessages);
  EXPECT_LT(batches, kMessages) << "the batches do not take what queued meanwhile";
}

// Evaluations cost both processes far more than the messages in them: a batch of channel messages
// only waits for the interval since the last batch; an answer does not wait.
TEST(PageSession, BatchesOfMessagesOnlyWaitForTheIntervalAnswersDoNot) {
  Harness h;
  const auto message = [&] { h.outbox.message(h.outbox.epoch(), 1, Json(1)); };
  message();
  h.turn();
  h.step("complete");
  EXPECT_EQ(h.window.trace, "load show send[message]") << "the first batch waits for nothing";
  message();
  message();
  h.turn();
  EXPECT_EQ(h.window.trace, "load show send[message]") << "the next batch of messages waits";
  h.expire();
  h.step("complete");
  EXPECT_EQ(h.window.trace, "load show send[message] send[message,message]");
  message();
  h.step("call:a");
  h.turn();
  EXPECT_EQ(h.window.trace, "load show send[message] send[message,message] send[message,a]")
      << "an answer takes the waiting messages along at once";
}

// On a fast link a batch the length of the interval would hold the page for several frames: enough
// messages go without waiting for it.
TEST(PageSession, AFullBatchOfMessagesDoesNotWaitForTheInterval) {
  Harness h;
  const auto message = [&] { h.outbox.message(h.outbox.epoch(), 1, Json(1)); };
  message();
  h.turn();
  h.step("complete");
  for (std::size_t i = 1; i < kFullMessageBatch; ++i) message();
  h.turn();
  EXPECT_EQ(h.window.batches.size(), 1U) << "one short of a full batch waits";
  message();
  h.turn();
  ASSERT_EQ(h.window.batches.size(), 2U) << "a full batch goes at once";
  EXPECT_EQ(Json::parse(h.window.batches[1]).size(), kFullMessageBatch);
}
