#pragma once
// Downloads one URL into a file, reporting every written chunk.

#include <chrono>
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

// Receives {progress, progressTotal, total, transferSpeed} after each chunk; may block (back-pressure).
using ProgressFn = std::function<void(Json)>;

// Returns once the body is written and the file closed, or with the failure text. The file is only
// created once a 2xx head has arrived.
Status download(const DownloadRequest& request, const ProgressFn& on_progress);

}  // namespace installer::net
