/*
 * Drives http.fetch and http.cancel through a real Dispatcher against a scripted local server and
 * compares the JSON answers and error texts. The fixture registers the commands, sends a call and
 * hands back a future; fetch waits on it, and echo also parses what the server saw of the request.
 * Tests that act while a request is running, or that need an option fetch does not offer, use
 * start or the dispatcher directly. The last test calls net::body_text alone and needs no server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <optional>
#include <thread>

#include "bridge/dispatcher.hpp"
#include "core/utf8.hpp"
#include "facilities/http/http_facility.hpp"
#include "identity.hpp"
#include "net/body_text.hpp"
#include "scripted_server.hpp"

using namespace installer;

namespace {

// Members are initialized in declaration order, so table_ and runtime_ must stay above
// dispatcher_, whose initializer uses both.
class HttpFacility : public ScriptedServerSuite {
 protected:
  // This runs after dispatcher_ was built from table_, so the tests rely on the dispatcher finding
  // commands added to the table later.
  HttpFacility() { add_http_facility(table_); }

  // Returns without waiting for the answer. The promise is held by a shared_ptr because the
  // callback may run after this function has returned, and because a promise itself cannot be
  // copied along with the lambda that captures it.
  std::future<Result<Json>> start(const std::string& name, const Json& args) {
    auto done = std::make_shared<std::promise<Result<Json>>>();
    auto future = done->get_future();
    dispatcher_.dispatch(name, args, [](ChannelId, Json) {}, [done](Result<Json> r) { done->set_value(std::move(r)); });
    return future;
  }

  // Blocks until the answer is there, so calls made one after another can share the default id
  // "r1". A null body or proxy is still sent as an explicit null key.
  Result<Json> fetch(const std::string& url, const std::string& method = "GET", Json headers = Json::array(),
                     Json body = nullptr, Json proxy = nullptr, const std::string& id = "r1") {
    return start("http.fetch", {{"requestId", id}, {"url", url}, {"method", method}, {"headers", headers},
                                {"body", body}, {"proxy", proxy}})
        .get();
  }

  // The request as the echo route saw it: method, header map and body.
  struct Seen {
    std::string method;
    std::map<std::string, std::string> headers;
    std::string body;
  };
  // Uses EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
  // function that returns one. After a failed fetch the caller gets an empty Seen, whose method
  // matches no expected one.
  Seen echo(const std::string& method, Json headers, Json body, const std::string& path = "/echo") {
    auto answer = fetch(server_->url(path), method, std::move(headers), std::move(body));
    EXPECT_TRUE(answer.ok()) << (answer.ok() ? "" : answer.error().text);
    if (!answer.ok()) return {};
    // The answer's body is itself a JSON document in a string, so it is parsed a second time.
    const auto seen = Json::parse(answer.value()["body"].get<std::string>());
    Seen out{seen["method"], {}, seen["body"]};
    // The map's keys are case-sensitive and the order on the wire is lost; of a header sent twice
    // only the last value stays.
    for (const auto& h : seen["headers"]) out.headers[h[0]] = h[1];
    return out;
  }

  CommandTable table_;
  TaskRuntime runtime_{2};
  Dispatcher dispatcher_{table_, runtime_};
};


}  // namespace

TEST_F(HttpFacility, AddsTheHeadersABrowserWould) {
  const std::string agent = std::string(identity::kProductName) + "/" + identity::kVersion;
  struct Case {
    std::string method;
    Json headers;
    Json body;
    std::map<std::string, std::string> expected;  // "" = must be absent
  };
  // A text body without a type gets the text/plain default, while a type given by the page keeps
  // the page's spelling and suppresses the default: "content-type" must be there and
  // "Content-Type" must not. Without a body, POST and PUT still state a length of 0 and DELETE
  // states none. A Range request asks for identity coding, because a byte range of a compressed
  // form would not be the bytes the page meant.
  const Case cases[] = {
      {"POST", Json::array(), "hi", {{"Content-Type", "text/plain;charset=UTF-8"}, {"User-Agent", agent}}},
      {"POST", Json::array({{"content-type", "application/json"}}), "{}", {{"Content-Type", ""}, {"content-type", "application/json"}}},
      {"GET", Json::array({{"User-Agent", "Mine/1"}}), nullptr, {{"User-Agent", "Mine/1"}, {"Content-Type", ""}}},
      {"GET", Json::array({{"Range", "bytes=0-9"}}), nullptr, {{"Accept-Encoding", "identity"}}},
      {"POST", Json::array(), nullptr, {{"Content-Length", "0"}, {"Content-Type", ""}}},
      {"PUT", Json::array(), nullptr, {{"Content-Length", "0"}}},
      {"DELETE", Json::array(), nullptr, {{"Content-Length", ""}}},
      {"OPTIONS", Json::array(), nullptr, {{"User-Agent", agent}}},
      // Nothing advertises what the page did not ask for (analytics and reports name no Accept).
      {"GET", Json::array(), nullptr, {{"Accept", ""}, {"Accept-Encoding", ""}}},
      {"POST", Json::array({{"Content-Type", "application/json"}}), "{}", {{"Accept", ""}, {"Accept-Encoding", ""}}},
      {"GET", Json::array({{"Accept", "application/json"}}), nullptr, {{"Accept", "application/json"}}},
      {"GET", Json::array({{"Accept-Encoding", "gzip"}}), nullptr, {{"Accept-Encoding", "gzip"}}},
  };
  for (const auto& c : cases) {
    auto seen = echo(c.method, c.headers, c.body);
    EXPECT_EQ(seen.method, c.method);
    for (const auto& [name, value] : c.expected) {
      // Absence is checked with count, because operator[] would insert the missing name and return
      // an empty string, which looks the same as a header sent without a value.
      if (value.empty())
        EXPECT_EQ(seen.headers.count(name), 0u) << c.method << " " << name;
      else
        EXPECT_EQ(seen.headers[name], value) << c.method << " " << name;
    }
  }
}

// What went over the wire, header lines in order: only what the page gave plus what HTTP needs.
TEST_F(HttpFacility, SendsOnlyThePagesHeadersAndWhatHttpNeeds) {
  // Calls fetch and not echo, whose map would sort the names and hide their order.
  auto answer = fetch(server_->url("/echo"), "POST",
                      Json::array({{"Content-Type", "application/json"}, {"User-Agent", "Page/1"}}), "{}");
  ASSERT_TRUE(answer.ok()) << answer.error().text;
  const auto seen = Json::parse(answer.value()["body"].get<std::string>());
  std::vector<std::string> names;
  for (const auto& h : seen["headers"]) names.push_back(h[0]);
  // The whole list is compared, so one extra header fails the test as surely as a missing one. The
  // page's own headers keep the order in which the page gave them.
  EXPECT_EQ(names, (std::vector<std::string>{"Host", "Content-Type", "User-Agent", "Content-Length"}));
}

// A compressed body is undone only for a page that asked for the coding itself.
TEST_F(HttpFacility, DecodesABodyOnlyInTheCodingThePageAskedFor) {
  struct Case {
    Json headers;
    std::string content_encoding;  // as the answer reports it; "" = none
  };
  // Both rows must give the same 5000 letters; only the Content-Encoding in the answer tells them
  // apart.
  for (const auto& c : {Case{Json::array(), ""}, Case{Json::array({{"Accept-Encoding", "gzip"}}), "gzip"}}) {
    auto answer = fetch(server_->url("/gzip/5000"), "GET", c.headers);
    ASSERT_TRUE(answer.ok()) << answer.error().text;
    EXPECT_EQ(answer.value()["body"], std::string(5000, 'a')) << c.headers.dump();
    std::string encoding;
    for (const auto& h : answer.value()["headers"])
      if (h[0] == "Content-Encoding") encoding = h[1];
    EXPECT_EQ(encoding, c.content_encoding) << c.headers.dump();
  }
}

// The page caps what it reads of a release description: a server answering megabytes must not
// freeze it. The cap counts the body as the page gets it, after decoding.
TEST_F(HttpFacility, MaxBodySizeStopsReadingPastTheCap) {
  struct Case {
    std::string path;
    // Json and not a number, so that a row can pass null, which means no cap: the 3000 byte body
    // then arrives whole.
    Json max_body;
    Json headers;
    std::optional<std::size_t> size;  // the body's size, or nothing for the refusal
  };
  // The cap is inclusive: with 1000, a body of 1000 bytes passes and one of 1001 is refused. A cap
  // of 0 is a real cap and not "none", and an empty body still fits it.
  const Case cases[] = {
      {"/gzip/1000", 1000, Json::array(), 1000},
      {"/gzip/1001", 1000, Json::array(), std::nullopt},
      {"/nolength/5000", 1000, Json::array(), std::nullopt},
      {"/bytes/8000000", 1048576, Json::array(), std::nullopt},
      {"/gzip/2000000", 1048576, Json::array({{"Accept-Encoding", "gzip"}}), std::nullopt},
      {"/empty", 0, Json::array(), 0},
      {"/gzip/3000", nullptr, Json::array(), 3000},
  };
  for (const auto& c : cases) {
    const auto url = server_->url(c.path);
    // Goes through start because fetch has no parameter for maxBodySize.
    auto answer = start("http.fetch", {{"requestId", "r"}, {"url", url}, {"method", "GET"}, {"headers", c.headers},
                                       {"body", nullptr}, {"proxy", nullptr}, {"maxBodySize", c.max_body}})
                      .get();
    if (c.size) {
      ASSERT_TRUE(answer.ok()) << c.path << ": " << answer.error().text;
      EXPECT_EQ(answer.value()["body"].get<std::string>().size(), *c.size) << c.path;
    } else {
      ASSERT_FALSE(answer.ok()) << c.path;
      // A body over the cap is an error and not a shortened body; dump() prints the cap as the
      // plain number, such as 1000.
      EXPECT_EQ(answer.error().text,
                "response body larger than " + c.max_body.dump() + " bytes for url (" + url + ")");
    }
  }
}

// Bytes a URL cannot carry raw are percent-encoded, in the request and in a redirect's Location:
// a release whose path holds a space is fetched, not refused.
TEST_F(HttpFacility, UrlsWithSpacesAndNonAsciiBytesAreEncoded) {
  struct Case {
    std::string path;  // as the page gives it
    std::string seen;  // as the server received it
  };
  // Encoding works byte by byte, so the two UTF-8 bytes C3 A9 become %C3%A9, in the path and in
  // the query alike. An existing %20 must stay as it is; encoding its percent sign again would
  // give %2520 and name another file.
  const Case cases[] = {
      {"/echo/a b.zip", "/echo/a%20b.zip"},
      {"/echo/caf\xC3\xA9?q=\xC3\xA9 x", "/echo/caf%C3%A9?q=%C3%A9%20x"},
      {"/echo/tab\there", "/echo/tab%09here"},
      {"/echo/already%20encoded", "/echo/already%20encoded"},
      // The redirect's Location carries a raw space.
      {"/redirect-to?code=302&to=/echo/moved%20here", "/echo/moved%20here"},
  };
  for (const auto& c : cases) {
    auto answer = fetch(server_->url(c.path));
    ASSERT_TRUE(answer.ok()) << c.path << ": " << answer.error().text;
    EXPECT_EQ(Json::parse(answer.value()["body"].get<std::string>())["path"], c.seen) << c.path;
  }
}

// A URL longer than any server takes is refused at once, whatever its size, and never echoed.
TEST_F(HttpFacility, OverlongUrlsAreRefusedBeforeAnythingIsSent) {
  // One byte over the limit, and 16 MiB (16777216 bytes).
  for (std::size_t length : {std::size_t{65537}, std::size_t{16} << 20}) {
    const std::string base = server_->url("/echo?");
    // The filler is shortened by the length of the base, so the limit is tested on the whole URL
    // with scheme, host and port, whatever port the server got.
    const std::string url = base + std::string(length - base.size(), 'a');
    auto answer = fetch(url);
    ASSERT_FALSE(answer.ok()) << length;
    EXPECT_EQ(answer.error().text, "url too long: " + std::to_string(length) + " bytes, at most 65536 are sent");
  }
  // The other side of the boundary: exactly 65536 bytes are still sent.
  const std::string base = server_->url("/echo?");
  auto longest = fetch(base + std::string(65536 - base.size(), 'a'));
  ASSERT_TRUE(longest.ok()) << longest.error().text;
}

TEST_F(HttpFacility, AnswersStatusReasonFinalUrlHeadersAndBody) {
  auto missing = fetch(server_->url("/notfound"));
  ASSERT_TRUE(missing.ok()) << "an error status is an answer, not a failure";
  EXPECT_EQ(missing.value()["status"], 404);
  EXPECT_EQ(missing.value()["statusText"], "Not Found");
  EXPECT_EQ(missing.value()["body"], "not found");
  bool has_type = false;
  for (const auto& h : missing.value()["headers"]) has_type |= h[0] == "Content-Type" && h[1] == "text/plain";
  EXPECT_TRUE(has_type);

  auto redirected = fetch(server_->url("/redirect/2"));
  ASSERT_TRUE(redirected.ok());
  // The answer names the URL that was reached after the redirects, not the one that was asked for.
  EXPECT_EQ(redirected.value()["url"], server_->url("/bytes/100"));
  EXPECT_EQ(redirected.value()["statusText"], "OK");

  auto empty = fetch(server_->url("/status/205"));
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value()["statusText"], "Reset Content");
  EXPECT_EQ(empty.value()["body"], "") << "null-body status";

  // The text in the answer is UTF-8: the expected accented letter is the two bytes C3 A9.
  auto latin = fetch(server_->url("/latin1"));
  ASSERT_TRUE(latin.ok());
  EXPECT_EQ(latin.value()["body"], "caf\xC3\xA9");
}

TEST_F(HttpFacility, RedirectsFollowTheBrowserRules) {
  struct Case {
    int code;
    std::string method;  // after the redirect
    std::string body;
  };
  // 302 and 303 turn the POST into a GET without a body, and the body's Content-Type has to go
  // with it. 307 and 308 repeat the method and the body unchanged.
  for (const auto& c : {Case{303, "GET", ""}, Case{302, "GET", ""}, Case{307, "POST", "data"}, Case{308, "POST", "data"}}) {
    auto seen = echo("POST", Json::array({{"Authorization", "Bearer x"}}), "data",
                     "/redirect-to?code=" + std::to_string(c.code) + "&to=/echo");
    EXPECT_EQ(seen.method, c.method) << c.code;
    EXPECT_EQ(seen.body, c.body) << c.code;
    EXPECT_EQ(seen.headers.count("Content-Type"), c.body.empty() ? 0u : 1u) << c.code;
    EXPECT_EQ(seen.headers["Authorization"], "Bearer x") << "same origin keeps credentials";
  }
  // localhost is another origin than 127.0.0.1: credentials stay behind.
  const auto other_origin = "http://localhost:" + std::to_string(server_->port()) + "/echo";
  // Only the host name differs between the two hops, the port is the same. Authorization and
  // Cookie are dropped there, while a header that carries no credentials, X-Kept, goes along.
  auto seen = echo("GET", Json::array({{"Authorization", "Bearer x"}, {"Cookie", "a=1"}, {"X-Kept", "1"}}), nullptr,
                   "/redirect-to?code=302&to=" + other_origin);
  EXPECT_EQ(seen.headers.count("Authorization"), 0u);
  EXPECT_EQ(seen.headers.count("Cookie"), 0u);
  EXPECT_EQ(seen.headers["X-Kept"], "1");
}

TEST_F(HttpFacility, EachRedirectHopGetsItsOwnProxyDecision) {
  // The first hop is excluded and goes direct; its redirect to localhost must use the (dead) proxy.
  const auto other_origin = "http://localhost:" + std::to_string(server_->port()) + "/echo";
  const Json proxy = {{"all", {{"url", "http://127.0.0.1:1"}, {"noProxy", "127.0.0.1"}}}};
  auto answer = fetch(server_->url("/redirect-to?code=302&to=" + other_origin), "GET", Json::array(), nullptr, proxy);
  ASSERT_FALSE(answer.ok());
  // The error names the redirect's target, which shows that the first hop went through and the
  // second one failed.
  EXPECT_EQ(answer.error().text, "error sending request for url (" + other_origin + ")");
}

TEST_F(HttpFacility, OnlyHttpAndHttpsUrlsAreSent) {
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "no scheme"}) {
    auto answer = fetch(url);
    ASSERT_FALSE(answer.ok()) << url;
    EXPECT_EQ(answer.error().text, std::string("url not allowed: only http and https URLs may be requested (") + url + ")");
  }
  auto tunnel = fetch(server_->url("/echo"), "CONNECT");
  ASSERT_FALSE(tunnel.ok());
  EXPECT_EQ(tunnel.error().text, "method not allowed: CONNECT");
  // Sent as it is, the CR LF would end the X-A line and make a second header, X-B, out of the rest
  // of the value.
  auto smuggled = fetch(server_->url("/echo"), "GET", Json::array({{"X-A", "1\r\nX-B: 2"}}));
  ASSERT_FALSE(smuggled.ok());
  EXPECT_EQ(smuggled.error().text, "builder error for url (" + server_->url("/echo") + ")");
}

TEST_F(HttpFacility, ProxyOptionReplacesTheSystemAndItsExclusionsGoDirect) {
  const std::string authority = "127.0.0.1:" + std::to_string(server_->port());
  const auto url = server_->url("/bytes/10");
  struct Case {
    std::string no_proxy;
    bool reaches_server;
  };
  for (const auto& c : {Case{authority, true}, Case{"127.0.0.1", true}, Case{"127.0.0.1:1", false}, Case{"", false}}) {
    // The proxy is a closed port: only an excluded host gets through.
    auto answer = fetch(url, "GET", Json::array(), nullptr, {{"all", {{"url", "http://127.0.0.1:1"}, {"noProxy", c.no_proxy}}}});
    if (c.reaches_server) {
      ASSERT_TRUE(answer.ok()) << c.no_proxy << ": " << answer.error().text;
      EXPECT_EQ(answer.value()["status"], 200);
    } else {
      ASSERT_FALSE(answer.ok()) << c.no_proxy;
      EXPECT_EQ(answer.error().text, "error sending request for url (" + url + ")");
    }
  }
}

TEST_F(HttpFacility, CancelStopsARequestInFlightOrAboutToStart) {
  const auto url = server_->url("/trickle/100/10/100");  // ten seconds
  // Must be start: fetch would block here until the body had ended, and the cancel could not be
  // sent meanwhile.
  auto slow = start("http.fetch", {{"requestId", "slow"}, {"url", url}, {"method", "GET"}, {"headers", Json::array()},
                                   {"body", nullptr}, {"proxy", nullptr}});
  // Gives the request time to get under way, so that the cancel meets a running transfer.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(start("http.cancel", {{"requestId", "slow"}}).get().ok());
  // Five seconds is half of what the body takes, so an answer by now cannot come from the transfer
  // having finished.
  ASSERT_EQ(slow.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  auto answer = slow.get();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().text, "request cancelled for url (" + url + ")");

  // No request has this id yet. The cancel still succeeds and is remembered, so the fetch that
  // follows under the same id is refused; a cancel that overtakes its request is not lost.
  ASSERT_TRUE(start("http.cancel", {{"requestId", "early"}}).get().ok());
  auto early = fetch(url, "GET", Json::array(), nullptr, nullptr, "early");
  ASSERT_FALSE(early.ok());
  EXPECT_EQ(early.error().text, "request cancelled for url (" + url + ")");
}

// A request of a page that is gone stops, as http.cancel stops it.
TEST_F(HttpFacility, ARequestOfAPageThatIsGoneStops) {
  const auto url = server_->url("/trickle/100/10/100");  // ten seconds
  // Atomic because the test sets it while the request may be reading it on another thread.
  std::atomic<bool> gone{false};
  auto done = std::make_shared<std::promise<Result<Json>>>();
  auto answered = done->get_future();
  // Dispatched directly because start does not pass the last argument, the predicate that tells
  // whether the page is gone.
  dispatcher_.dispatch(
      "http.fetch",
      {{"requestId", "old"}, {"url", url}, {"method", "GET"}, {"headers", Json::array()}, {"body", nullptr},
       {"proxy", nullptr}},
      [](ChannelId, Json) {}, [done](Result<Json> r) { done->set_value(std::move(r)); }, [&gone] { return gone.load(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  gone = true;
  // Were the predicate ignored, this would wait out the ten seconds and get a successful answer,
  // which the next check rejects.
  auto answer = answered.get();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().text, "request cancelled for url (" + url + ")");
}

// A server that takes the request and never answers, or stops mid-body, ends as a broken transfer
// once nothing has moved for the stall limit; a slow body that keeps moving is left alone.
TEST_F(HttpFacility, AStalledTransferFailsAsBroken) {
  // A table and dispatcher of its own, so that the limit of two seconds applies here and the
  // fixture's commands keep their default. The runtime is shared with the fixture.
  CommandTable table;
  add_http_facility(table, std::chrono::seconds(2));
  Dispatcher dispatcher(table, runtime_);
  struct Case {
    std::string path;
    std::string error;  // "" = succeeds
  };
  // The text tells how far the transfer came: a stall before the response head is an error in
  // sending the request, a stall after it is a body error.
  const Case cases[] = {
      {"/stall-head", "error sending request for url (" + server_->url("/stall-head") + ")"},
      {"/stall/1000", "request or response body error for url (" + server_->url("/stall/1000") + ")"},
      {"/trickle/6/10/200", ""},
  };
  for (const auto& c : cases) {
    std::promise<Result<Json>> done;
    dispatcher.dispatch("http.fetch",
                        {{"requestId", c.path}, {"url", server_->url(c.path)}, {"method", "GET"},
                         {"headers", Json::array()}, {"body", nullptr}, {"proxy", nullptr}},
                        [](ChannelId, Json) {}, [&done](Result<Json> r) { done.set_value(std::move(r)); });
    auto answer = done.get_future().get();
    if (c.error.empty()) {
      ASSERT_TRUE(answer.ok()) << c.path << ": " << answer.error().text;
    } else {
      ASSERT_FALSE(answer.ok()) << c.path;
      EXPECT_EQ(answer.error().text, c.error);
    }
  }
}

TEST(BodyText, DecodesByCharsetAndReplacesBrokenSequences) {
  struct Case {
    std::string bytes;
    std::string type;
    std::string text;
  };
  // Without a charset the bytes are read as UTF-8, so a lone E9 becomes the replacement character
  // U+FFFD (EF BF BD), while under ISO-8859-1 the same byte is a letter. F0 9F 98 is the valid
  // start of a four byte sequence and is replaced once as a whole, and the b after it survives.
  // That literal is split because b is a hex digit and would otherwise join the \x98 escape.
  const Case cases[] = {
      {"caf\xC3\xA9", "", "caf\xC3\xA9"},
      {"caf\xE9", "text/plain; charset=ISO-8859-1", "caf\xC3\xA9"},
      {"caf\xE9", "text/plain", "caf\xEF\xBF\xBD"},
      {"a\xF0\x9F\x98" "b", "text/plain;charset=utf-8", "a\xEF\xBF\xBD" "b"},
      // A surrogate's lead cannot take A0, so each of the three bytes is broken on its own, as a
      // browser's decoder reads it.
      {"\xED\xA0\x80", "", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    const auto text = net::body_text(c.bytes, c.type);
    EXPECT_EQ(text, c.text);
    // Checked apart from the text, so a wrong expectation in the table cannot let invalid UTF-8
    // through.
    EXPECT_TRUE(is_valid_utf8(text));
  }
}
