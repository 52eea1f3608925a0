#pragma once
// Downloads one URL into a file, reporting every written chunk.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/json.hpp"
#include "core/result.hpp"
#include "net/http_exchange.hpp"

namespace installer::net {

struct DownloadRequest {
  std::string url;
  std::filesystem::path file;
  HeaderPairs headers;
  std::optional<std::string> body;  // given: POST with it; absent: GET
  bool no_proxy = false;            // true: no proxy at all, whatever the system says
  // true: keep what a later call needs to continue this download (resume_record.hpp), and continue
  // the partial file already at `file` when it was started from the same URL.
  bool resume = false;
  std::function<bool()> cancelled;  // true stops the download; polled while it runs
  std::chrono::milliseconds stall_limit = kStallLimit;
};

// One progress message: {progress, progressTotal, total, transferSpeed}, sent after each chunk.
struct DownloadProgress {
  std::uint64_t progress = 0;        // bytes of this chunk
  std::uint64_t progress_total = 0;  // bytes so far
  std::uint64_t total = 0;           // the announced length, 0 when unknown
  std::uint64_t transfer_speed = 0;

  // The message's JSON text, written directly (no JSON tree): the same text as to_json().dump().
  std::string json_text() const;
  Json to_json() const;
};

// Receives each progress message; may block (back-pressure).
using ProgressFn = std::function<void(const DownloadProgress&)>;

// Returns once the body is written and the file closed, or with the failure text. The file is only
// created once a 2xx head has arrived.
//
// With `resume`, a partial file whose record names this URL is continued: the request asks for the
// bytes after it (`Range`) under the first answer's validator (`If-Range`). A 206 whose range starts
// at the file's end and names the recorded length is appended; a 200 (no range support, or the
// file changed on the server) replaces the file; a 416 or a range that does not fit starts once
// more from zero. Progress then counts from the bytes already in the file, and `total` is the whole
// length. The record goes once the body is complete.
Status download(const DownloadRequest& request, const ProgressFn& on_progress);

}  // namespace installer::net
