#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "bridge/dispatcher.hpp"
#include "commands/network_commands.hpp"
#include "net/download.hpp"
#include "net/resume_record.hpp"
#include "scripted_server.hpp"

using namespace installer;
namespace fs = std::filesystem;

namespace {

net::DownloadRequest request_for(std::string url, fs::path file) {
  net::DownloadRequest request;
  request.url = std::move(url);
  request.file = std::move(file);
  return request;
}

class Download : public ScriptedServerSuite {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("download-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  struct Outcome {
    Status status;
    std::vector<Json> messages;
  };

  Outcome run(const std::string& path, const fs::path& file, std::optional<std::string> body = std::nullopt,
              net::HeaderPairs headers = {}) {
    auto request = request_for(server_->url(path), file);
    request.headers = std::move(headers);
    request.body = std::move(body);
    Outcome outcome{success(), {}};
    outcome.status = net::download(request, [&](const net::DownloadProgress& progress) { outcome.messages.push_back(progress.to_json()); });
    return outcome;
  }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};


std::uint64_t sum_of_progress(const std::vector<Json>& messages) {
  std::uint64_t sum = 0;
  for (const auto& m : messages) sum += m["progress"].get<std::uint64_t>();
  return sum;
}

}  // namespace

TEST_F(Download, StreamsTheBodyWithOneMessagePerChunk) {
  const auto file = folder_ / "a.bin";
  auto outcome = run("/bytes/300000", file);
  ASSERT_TRUE(outcome.status.ok()) << outcome.status.error().text;
  EXPECT_EQ(fs::file_size(file), 300000u);
  ASSERT_FALSE(outcome.messages.empty());
  std::uint64_t running = 0;
  for (const auto& m : outcome.messages) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"progress", "progressTotal", "total", "transferSpeed"}));
    EXPECT_GT(m["progress"].get<std::uint64_t>(), 0u);
    running += m["progress"].get<std::uint64_t>();
    EXPECT_EQ(m["progressTotal"].get<std::uint64_t>(), running);
    EXPECT_EQ(m["total"].get<std::uint64_t>(), 300000u);
  }
  EXPECT_EQ(running, 300000u);
  struct stat info{};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(Download, WithoutContentLengthTotalIsZero) {
  const auto file = folder_ / "a.bin";
  auto outcome = run("/nolength/50000", file);
  ASSERT_TRUE(outcome.status.ok()) << outcome.status.error().text;
  EXPECT_EQ(fs::file_size(file), 50000u);
  EXPECT_EQ(sum_of_progress(outcome.messages), 50000u);
  for (const auto& m : outcome.messages) EXPECT_EQ(m["total"], 0);
}

TEST_F(Download, EmptyBodyTruncatesTheFileAndSendsNothing) {
  const auto file = folder_ / "a.bin";
  std::ofstream(file) << "old contents";
  auto outcome = run("/empty", file);
  ASSERT_TRUE(outcome.status.ok()) << outcome.status.error().text;
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_TRUE(outcome.messages.empty());
}

TEST_F(Download, RefusedDownloadLeavesAnExistingFileUntouched) {
  const auto file = folder_ / "a.bin";
  std::ofstream(file) << "keep me";
  auto outcome = run("/notfound", file);
  ASSERT_FALSE(outcome.status.ok());
  EXPECT_EQ(outcome.status.error().text, "request failed with status code 404: not found");
  EXPECT_EQ(read(file), "keep me");
  EXPECT_TRUE(outcome.messages.empty());

  // No file appears for a refusal either.
  auto missing = run("/status/503", folder_ / "b.bin");
  EXPECT_EQ(missing.status.error().text, "request failed with status code 503: status 503");
  EXPECT_FALSE(fs::exists(folder_ / "b.bin"));
}

TEST_F(Download, FailureTexts) {
  struct Case {
    std::string url;
    fs::path file;
    std::string text;  // exact, or the ending when it starts with "…"
  };
  const auto base = server_->url("");
  const Case cases[] = {
      {base + "/drop/5000", folder_ / "a", "request or response body error for url (" + base + "/drop/5000)"},
      {base + "/loop", folder_ / "a", "error following redirect for url (" + base + "/loop)"},
      {base + "/redirect/11", folder_ / "a", "error following redirect for url (" + base + "/redirect/1)"},
      {"http://127.0.0.1:1/x", folder_ / "a", "error sending request for url (http://127.0.0.1:1/x)"},
      {"http://unresolvable.invalid/x", folder_ / "a", "error sending request for url (http://unresolvable.invalid/x)"},
      {"not a url", folder_ / "a", "builder error for url (not a url)"},
      {base + "/bytes/10", folder_ / "missing" / "a", "No such file or directory (os error 2)"},
      // A full disk needs a device only Linux has: tests/unit/linux/download_disk_full_test.cpp.
      // Cut at the NUL the path would name a different file ("…/nul" instead of "…/nul\0x").
      {base + "/bytes/10", (folder_ / "nul").string() + std::string("\0x", 2), "nul byte found in provided data"},
      // Refused at once, whatever the size, and not echoed back.
      {base + "/bytes/10?" + std::string(70000, 'a'), folder_ / "a",
       "url too long: " + std::to_string(base.size() + 10 + 70000) + " bytes, at most 65536 are sent"},
  };
  for (const auto& c : cases) {
    const auto request = request_for(c.url, c.file);
    auto status = net::download(request, [](const net::DownloadProgress&) {});
    ASSERT_FALSE(status.ok()) << c.url;
    EXPECT_EQ(status.error().text, c.text) << c.url;
  }
  EXPECT_FALSE(fs::exists(folder_ / "nul"));
}

// A release whose path holds a space or a name outside ASCII is downloaded, not refused.
TEST_F(Download, UrlsWithSpacesAreEncoded) {
  auto outcome = run("/echo/Lumora Melodrift-1.2 \xC3\xA9.zip", folder_ / "echo.json");
  ASSERT_TRUE(outcome.status.ok()) << outcome.status.error().text;
  EXPECT_EQ(Json::parse(read(folder_ / "echo.json"))["path"], "/echo/Lumora%20Melodrift-1.2%20%C3%A9.zip");
}

// A server that takes the request and never answers, or stops mid-body, ends the download as a
// broken transfer once nothing has moved for the stall limit, so the page's direct retry and its
// next server get their turn. A slow body that keeps moving is left alone.
TEST_F(Download, AStalledTransferFailsAsBroken) {
  struct Case {
    std::string path;
    std::string error;  // "" = succeeds
  };
  const Case cases[] = {
      {"/stall-head", "error sending request for url (" + server_->url("/stall-head") + ")"},
      {"/stall/20000", "request or response body error for url (" + server_->url("/stall/20000") + ")"},
      {"/trickle/6/1000/200", ""},
  };
  for (const auto& c : cases) {
    auto request = request_for(server_->url(c.path), folder_ / "a");
    request.stall_limit = std::chrono::seconds(2);
    auto status = net::download(request, [](const net::DownloadProgress&) {});
    if (c.error.empty()) {
      ASSERT_TRUE(status.ok()) << c.path << ": " << status.error().text;
      EXPECT_EQ(fs::file_size(folder_ / "a"), 6000u);
    } else {
      ASSERT_FALSE(status.ok()) << c.path;
      EXPECT_EQ(status.error().text, c.error);
    }
  }
}

TEST_F(Download, TenRedirectsAreFollowed) {
  auto outcome = run("/redirect/10", folder_ / "a");
  ASSERT_TRUE(outcome.status.ok()) << outcome.status.error().text;
  EXPECT_EQ(fs::file_size(folder_ / "a"), 100u);
}

TEST_F(Download, BodyMakesAPostAndHeadersGoInOrder) {
  struct Case {
    std::optional<std::string> body;
    std::string method;
  };
  for (const auto& c : {Case{std::nullopt, "GET"}, Case{"", "POST"}, Case{"payload", "POST"}}) {
    const auto file = folder_ / "echo.json";
    auto outcome = run("/echo", file, c.body, {{"X-Second", "2"}, {"X-First", "1"}});
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.error().text;
    const auto echo = Json::parse(read(file));
    EXPECT_EQ(echo["method"], c.method);
    EXPECT_EQ(echo["body"], c.body.value_or(""));
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    for (const auto& h : echo["headers"]) {
      names.push_back(h[0]);
      values[h[0]] = h[1];
    }
    const auto second = std::find(names.begin(), names.end(), "X-Second");
    ASSERT_NE(second, names.end());
    ASSERT_NE(second + 1, names.end());
    EXPECT_EQ(second[1], "X-First");
    EXPECT_EQ(values["Accept"], "*/*");
    EXPECT_EQ(values.count("Content-Type"), 0u) << "a download's body carries no invented type";
    EXPECT_EQ(values.count("User-Agent"), 0u);
    if (c.body) {
      EXPECT_EQ(values["Content-Length"], std::to_string(c.body->size()));
    }
  }
}

TEST_F(Download, SpeedEstimateAppearsAfterHalfASecond) {
  // 8 chunks of 1000 bytes, 100 ms apart.
  auto outcome = run("/trickle/8/1000/100", folder_ / "a");
  ASSERT_TRUE(outcome.status.ok()) << outcome.status.error().text;
  ASSERT_GE(outcome.messages.size(), 6u);
  EXPECT_EQ(outcome.messages.front()["transferSpeed"], 0);
  const auto last = outcome.messages.back()["transferSpeed"].get<std::uint64_t>();
  EXPECT_GT(last, 0u);
  EXPECT_EQ(last % 1024, 0u);
  EXPECT_LE(last, 20u * 1024);  // about 10 bytes per millisecond
}

TEST_F(Download, TwoDownloadsAtOnceEachGetOnlyTheirOwnMessages) {
  CommandTable table;
  add_network_commands(table);
  TaskRuntime runtime(2);
  Dispatcher dispatcher(table, runtime);
  Outbox outbox(16);  // small, so both downloads wait for the page in turn

  const std::map<ChannelId, std::uint64_t> sizes = {{7, 3'000'000}, {9, 2'000'000}};
  for (const auto& [channel, size] : sizes) {
    Json args = {{"url", server_->url("/bytes/" + std::to_string(size))},
                 {"filePath", (folder_ / std::to_string(channel)).string()},
                 {"headers", Json::object()},
                 {"onProgress", {{"__channel__", channel}}}};
    dispatcher.dispatch_to_page(outbox, "call-" + std::to_string(channel), "download", args);
  }
  std::map<ChannelId, std::uint64_t> received;
  std::map<std::string, Json> answers;
  while (answers.size() < 2) {
    for (auto& item : outbox.drain()) {
      if (item["kind"] == "answer") {
        answers[item["id"]] = item;
        continue;
      }
      const ChannelId channel = item["channel"];
      ASSERT_TRUE(sizes.count(channel));
      EXPECT_FALSE(answers.count("call-" + std::to_string(channel))) << "message after its answer";
      received[channel] += item["message"]["progress"].get<std::uint64_t>();
      EXPECT_EQ(item["message"]["progressTotal"], received[channel]);
      EXPECT_EQ(item["message"]["total"], sizes.at(channel));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (const auto& [channel, size] : sizes) {
    EXPECT_EQ(answers["call-" + std::to_string(channel)]["ok"], true);
    EXPECT_EQ(received[channel], size);
    EXPECT_EQ(fs::file_size(folder_ / std::to_string(channel)), size);
  }
}

// A reload (or the web process's recovery) starts a new page load while a download of the old one
// runs. The new load's Install truncates the same file and downloads it afresh; the old transfer
// must stop rather than write on into it, and must remove nothing.
TEST_F(Download, ADownloadOfAReplacedPageLoadStopsAndLeavesTheNewFileAlone) {
  CommandTable commands;
  add_network_commands(commands);
  // The real download, reporting how it ended even though its answer goes nowhere.
  std::promise<Result<Json>> old_ended;
  const CommandSpec* real = commands.find("download");
  CommandTable table;
  CommandSpec observed = *real;
  observed.run = [run = real->run, &old_ended](const Args& args) {
    auto result = run(args);
    if (args.channel("onProgress") == 1) old_ended.set_value(result);
    return result;
  };
  table.add(observed);
  Outbox outbox;  // outlives the workers, which answer into it
  TaskRuntime runtime(2);
  Dispatcher dispatcher(table, runtime);
  const auto file = folder_ / "installer-1.0.zip";
  auto args = [&](const std::string& path, ChannelId channel) {
    return Json{{"url", server_->url(path)},
                {"filePath", file.string()},
                {"headers", Json::object()},
                {"onProgress", {{"__channel__", channel}}}};
  };

  // The old load's download: 200 chunks, 50 ms apart.
  dispatcher.dispatch_to_page(outbox, "old", "download", args("/trickle/200/1000/50", 1));
  for (bool started = false; !started; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
    for (const auto& item : outbox.drain()) started |= item["kind"] == "message";

  outbox.new_page();
  dispatcher.dispatch_to_page(outbox, "new", "download", args("/bytes/5000", 2));
  Json new_answer;
  while (new_answer.is_null()) {
    for (auto& item : outbox.drain())
      if (item["kind"] == "answer") new_answer = item;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(new_answer["id"], "new");
  EXPECT_EQ(new_answer["ok"], true) << new_answer.dump();

  auto old_result = old_ended.get_future().get();
  ASSERT_FALSE(old_result.ok()) << "the old download ran to its end";
  EXPECT_EQ(old_result.error().text, "request cancelled for url (" + server_->url("/trickle/200/1000/50") + ")");
  for (const auto& item : outbox.drain()) EXPECT_NE(item["id"], "old") << "an answer for the replaced load";
  // The new load's file is whole and nothing of the old transfer is in it.
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += static_cast<char>(i % 256);
  EXPECT_EQ(read(file), expected);
}

// Progress messages are written as text without a tree; the page must read exactly what the tree
// would have said.
TEST(DownloadProgress, TextIsTheTreesText) {
  const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
  for (const auto& progress : {net::DownloadProgress{}, net::DownloadProgress{16384, 32768, 1073741824, 945123},
                               net::DownloadProgress{1, big, big - 1, 9007199254740993ULL}}) {
    EXPECT_EQ(progress.json_text(), progress.to_json().dump());
  }
  Outbox by_text, by_tree;
  by_text.message_text(by_text.epoch(), 42, net::DownloadProgress{7, 7, 9, 0}.json_text());
  by_tree.message(by_tree.epoch(), 42, net::DownloadProgress{7, 7, 9, 0}.to_json());
  EXPECT_EQ(by_text.drain_batch().text, by_tree.drain_batch().text);
}

// A server that gives neither ETag nor Last-Modified leaves nothing to check a continuation with:
// no record is kept, and a later call takes the whole body again instead of joining unknown bytes.
TEST_F(Download, ResumeWithoutAValidatorStartsFromZero) {
  const auto file = folder_ / "a.bin";
  auto request = request_for(server_->url("/drop/30000"), file);
  request.resume = true;
  EXPECT_FALSE(net::download(request, [](const net::DownloadProgress&) {}).ok());
  EXPECT_FALSE(fs::exists(net::resume_record_path(file)));
  ASSERT_GT(fs::file_size(file), 0u);

  request.url = server_->url("/bytes/50000");
  std::vector<Json> messages;
  auto done = net::download(request, [&](const net::DownloadProgress& p) { messages.push_back(p.to_json()); });
  ASSERT_TRUE(done.ok()) << done.error().text;
  EXPECT_EQ(fs::file_size(file), 50000u);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front()["progressTotal"], messages.front()["progress"]);
}

// A 206 whose range does not start at the file's end cannot be appended: the download asks once
// more from zero and the file holds exactly the body, never the partial bytes joined to it.
TEST_F(Download, ResumeStartsOverWhenTheRangeDoesNotFit) {
  const auto file = folder_ / "a.bin";
  const auto url = server_->url("/badrange/40000");
  std::ofstream(file, std::ios::binary) << std::string(1000, 'x');
  std::ofstream(net::resume_record_path(file)) << Json{{"url", url}, {"validator", "\"x\""}, {"total", 40000}}.dump();
  auto request = request_for(url, file);
  request.resume = true;
  std::vector<Json> messages;
  auto done = net::download(request, [&](const net::DownloadProgress& p) { messages.push_back(p.to_json()); });
  ASSERT_TRUE(done.ok()) << done.error().text;
  const auto body = read(file);
  ASSERT_EQ(body.size(), 40000u);
  for (std::size_t i = 0; i < body.size(); ++i) ASSERT_EQ(static_cast<unsigned char>(body[i]), i % 256) << i;
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front()["progressTotal"], messages.front()["progress"]);
  EXPECT_EQ(sum_of_progress(messages), 40000u);
  // The whole body came in one answer, so nothing is left to continue.
  EXPECT_FALSE(fs::exists(net::resume_record_path(file)));
}
