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
Status download(const DownloadRequest& request, const ProgressFn& on_progress);

}  // namespace installer::net
