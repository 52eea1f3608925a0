// The libcurl floor (7.64.1, the system libcurl of macOS 10.15 and 11): which path the run-time
// choice takes for a version, and the stall and protocol cases run on the floor's path as well as on
// the running library's, against the scripted server on loopback. The floor's path is forced through
// the features the exchange is given, so it runs here on a newer libcurl too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "libcurl_floor.hpp"
#include "net/curl_features.hpp"
#include "net/curl_handles.hpp"
#include "net/curl_options.hpp"
#include "net/http_exchange.hpp"
#include "scripted_server.hpp"

using namespace installer;
using namespace installer::net;
namespace fs = std::filesystem;

namespace {

// Keeps what arrives.
class Collected : public ResponseSink {
 public:
  Status on_head(const ResponseHead& head) override {
    status = head.status;
    return success();
  }
  Status on_body(std::string_view chunk) override {
    body += chunk;
    return success();
  }
  long status = 0;
  std::string body;
};

HttpUrl url_of(const std::string& scheme, const std::string& text, std::uint16_t port = 0) {
  return HttpUrl{text, scheme, "127.0.0.1", port};
}

std::string running_version_text() { return curl_version_info(CURLVERSION_NOW)->version; }

bool running_libcurl_speaks(const std::string& protocol) {
  for (auto* name = curl_version_info(CURLVERSION_NOW)->protocols; name && *name; ++name)
    if (protocol == *name) return true;
  return false;
}

size_t keep(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// What libcurl itself fetches from `url` with no protocol restriction: the control that shows a
// refusal below comes from the exchange's restriction, not from a protocol libcurl lacks.
std::string fetched_without_restriction(const std::string& url) {
  ensure_curl_ready();
  EasyHandle easy(curl_easy_init());
  std::string body;
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, keep);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(easy.get());
  EXPECT_EQ(code, CURLE_OK) << url << ": " << curl_easy_strerror(code);
  return body;
}

}  // namespace

TEST(LibcurlFloor, TheRunTimeChoiceFollowsTheVersionNumber) {
  EXPECT_EQ(libcurl_version_text(libcurl_floor::kVersionNumber), libcurl_floor::kVersionText);
  EXPECT_EQ(std::string(libcurl_floor::kVersionText), "7.64.1");
  struct Case {
    unsigned version;
    bool supported, prereq_function, protocols_str;
  };
  const Case cases[] = {
      {libcurl_version_number(7, 63, 0), false, false, false},
      {libcurl_version_number(7, 64, 1), true, false, false},   // macOS 10.15 and 11
      {libcurl_version_number(7, 79, 1), true, false, false},
      {libcurl_version_number(7, 80, 0), true, true, false},    // CURLOPT_PREREQFUNCTION
      {libcurl_version_number(7, 84, 0), true, true, false},
      {libcurl_version_number(7, 85, 0), true, true, true},     // CURLOPT_PROTOCOLS_STR
      {libcurl_version_number(8, 7, 1), true, true, true},      // macOS 15
  };
  for (const auto& c : cases) {
    const auto features = libcurl_features_of(c.version);
    const auto text = libcurl_version_text(c.version);
    EXPECT_EQ(features.version, c.version) << text;
    EXPECT_EQ(features.supported, c.supported) << text;
    EXPECT_EQ(features.prereq_function, c.prereq_function) << text;
    EXPECT_EQ(features.protocols_str, c.protocols_str) << text;
  }
  EXPECT_EQ(running_libcurl_features().version, curl_version_info(CURLVERSION_NOW)->version_num);
  EXPECT_EQ(libcurl_version_text(running_libcurl_features().version), running_version_text());
}

TEST(LibcurlFloor, AnOlderLibcurlIsRefusedWithAClearText) {
  HttpRequest request;
  request.url = url_of("http", "http://127.0.0.1:1/a", 1);
  Collected sink;
  const auto status = exchange(request, sink, libcurl_features_of(libcurl_version_number(7, 63, 0)));
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().text,
            "builder error for url (http://127.0.0.1:1/a): libcurl 7.63.0 is older than 7.64.1, the oldest the "
            "installer runs with");
}

// An option or info libcurl refuses is an error naming it, never a transfer without the feature.
TEST(LibcurlFloor, ARefusedOptionOrInfoFailsWithItsName) {
  ensure_curl_ready();
  EasyHandle easy(curl_easy_init());
  const std::string url = "http://127.0.0.1:1/a";
  const auto unknown_option = static_cast<CURLoption>(CURLOPTTYPE_LONG + 9999);
  const std::string refused = "builder error for url (" + url + "): libcurl " + running_version_text() + " refused ";
  const std::string unknown = std::string(" (") + curl_easy_strerror(CURLE_UNKNOWN_OPTION) + ")";

  EasyOptions options(easy.get(), url);
  INSTALLER_SET_OPTION(options, CURLOPT_NOSIGNAL, 1L);
  EXPECT_TRUE(options.status().ok());
  // Tolerated where the call says so.
  options.set_if_taken(unknown_option, 1L);
  EXPECT_TRUE(options.status().ok());
  options.set(unknown_option, "CURLOPT_UNHEARD_OF", 1L);
  INSTALLER_SET_OPTION(options, CURLOPT_NOSIGNAL, 1L);  // the first refusal is the one kept
  ASSERT_FALSE(options.status().ok());
  EXPECT_EQ(options.status().error().text, refused + "CURLOPT_UNHEARD_OF" + unknown);

  long value = 0;
  const auto read = read_info(easy.get(), static_cast<CURLINFO>(CURLINFO_LONG + 9999), "CURLINFO_UNHEARD_OF", &value, url);
  ASSERT_FALSE(read.ok());
  EXPECT_THAT(read.error().text, ::testing::StartsWith(refused + "CURLINFO_UNHEARD_OF ("));
}

// Each case runs on the floor's path (no CURLOPT_PREREQFUNCTION, protocols as bit masks) and on the
// path the running libcurl takes.
struct Path {
  const char* name;
  CurlFeatures features;
};

void PrintTo(const Path& path, std::ostream* out) { *out << path.name; }

class LibcurlPaths : public ScriptedServerSuite, public ::testing::WithParamInterface<Path> {};

INSTANTIATE_TEST_SUITE_P(FloorAndRunning, LibcurlPaths,
                         ::testing::Values(Path{"Floor", libcurl_features_of(libcurl_floor::kVersionNumber)},
                                           Path{"Running", running_libcurl_features()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that takes the request and never answers, or stops mid-body, also after a redirect on the
// same connection, ends as a broken transfer once nothing has moved for the stall limit; a slow body
// that keeps moving is left alone.
TEST_P(LibcurlPaths, AStalledTransferFailsAsBroken) {
  struct Case {
    std::string path;
    std::string error;  // "" = succeeds
  };
  const Case cases[] = {
      {"/stall-head", "error sending request for url (" + server_->url("/stall-head") + ")"},
      {"/redirect-to?code=302&to=/stall-head", "error sending request for url (" + server_->url("/stall-head") + ")"},
      {"/stall/1000", "request or response body error for url (" + server_->url("/stall/1000") + ")"},
      {"/trickle/3/10/1500", ""},  // pauses close to the limit
  };
  // A clock that never starts would end a transfer only at this limit, which fails with the same text:
  // how long the transfer ran tells the two apart.
  constexpr auto kWatchdog = std::chrono::seconds(60);
  for (const auto& c : cases) {
    HttpRequest request;
    request.url = url_of("http", server_->url(c.path), static_cast<std::uint16_t>(server_->port()));
    request.stall_limit = std::chrono::seconds(2);
    request.time_limit = kWatchdog;
    Collected sink;
    const auto started = std::chrono::steady_clock::now();
    const auto status = exchange(request, sink, GetParam().features);
    const auto took = std::chrono::steady_clock::now() - started;
    if (c.error.empty()) {
      ASSERT_TRUE(status.ok()) << c.path << ": " << status.error().text;
      EXPECT_EQ(sink.body.size(), 30u);
    } else {
      ASSERT_FALSE(status.ok()) << c.path;
      EXPECT_EQ(status.error().text, c.error);
      EXPECT_GE(took, request.stall_limit) << c.path;
      EXPECT_LT(took, kWatchdog) << c.path << ": ended by the watchdog, not by the stall clock";
    }
  }
}

// Only http and https are spoken: a URL of another protocol that reaches libcurl is refused before
// anything is read or sent, though the running libcurl would fetch it.
TEST_P(LibcurlPaths, OnlyHttpAndHttpsAreSpoken) {
  const auto port = static_cast<std::uint16_t>(server_->port());
  {
    HttpRequest request;
    request.url = url_of("http", server_->url("/bytes/100"), port);
    Collected sink;
    const auto status = exchange(request, sink, GetParam().features);
    ASSERT_TRUE(status.ok()) << status.error().text;
    EXPECT_EQ(sink.body.size(), 100u);
  }

  const fs::path secret = fs::temp_directory_path() / ("libcurl-floor-" + std::to_string(getpid()));
  std::ofstream(secret) << "not for the network";
  struct Case {
    std::string protocol, url;
    std::string fetched_by_libcurl;  // the control: what libcurl alone reads
  };
  // Gopher sends its selector as a line: here a request the scripted server answers.
  const std::string gopher = "gopher://127.0.0.1:" + std::to_string(port) + "/_GET%20/bytes/10%20HTTP/1.0%0D%0A";
  const Case cases[] = {
      {"file", "file://" + secret.string(), "not for the network"},
      {"gopher", gopher, "HTTP/1.1 200 OK"},
  };
  for (const auto& c : cases) {
    if (!running_libcurl_speaks(c.protocol)) {
      ADD_FAILURE() << "the running libcurl lacks " << c.protocol << ": the case shows nothing";
      continue;
    }
    EXPECT_EQ(fetched_without_restriction(c.url).substr(0, c.fetched_by_libcurl.size()), c.fetched_by_libcurl);
    HttpRequest request;
    request.url = url_of(c.protocol, c.url, port);
    Collected sink;
    const auto status = exchange(request, sink, GetParam().features);
    ASSERT_FALSE(status.ok()) << c.url;
    EXPECT_EQ(status.error().text, "error sending request for url (" + c.url + ")");
    EXPECT_EQ(sink.status, 0) << c.url;
    EXPECT_EQ(sink.body, "") << c.url;
  }
  fs::remove(secret);
}
