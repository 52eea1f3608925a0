#include "net/download.hpp"

#include <algorithm>

#include "net/body_text.hpp"
#include "net/file_writer.hpp"
#include "net/transfer_error.hpp"
#include "net/transfer_stats.hpp"

namespace installer::net {
namespace {

// libcurl hands over at most 16 KiB per callback whatever this is; a larger receive buffer only
// means fewer reads from the socket on a fast link.
constexpr long kReceiveBufferBytes = 512 * 1024;

// The body of a refused download only serves the failure text ("request failed with status code N:
// <body>"), so only its first MiB is kept: an error page is a few KiB, and a hostile or broken server
// must not make the host hold, and the page receive, an answer of any size. The rest is read and
// dropped, so the connection ends normally.
constexpr std::size_t kMaxErrorBodyBytes = 1024 * 1024;

class FileSink : public ResponseSink {
 public:
  FileSink(const std::filesystem::path& file, const ProgressFn& on_progress) : file_(file), on_progress_(on_progress) {}

  Status on_head(const ResponseHead& head) override {
    status_ = head.status;
    if (!succeeded()) {
      const auto* type = find_header(head.headers, "content-type");
      content_type_ = type ? *type : "";
      return success();
    }
    total_ = head.content_length.value_or(0);
    auto writer = BufferedFileWriter::create(file_);
    if (!writer) return writer.error();
    writer_.emplace(std::move(*writer));
    stats_.emplace(TransferStats::start());
    return success();
  }

  Status on_body(std::string_view chunk) override {
    if (!succeeded()) {
      error_body_.append(chunk.substr(0, kMaxErrorBodyBytes - std::min(kMaxErrorBodyBytes, error_body_.size())));
      return success();
    }
    if (auto written = writer_->write(chunk); !written) return written;
    stats_->record_chunk(chunk.size());
    on_progress_(DownloadProgress{chunk.size(), stats_->total_transferred(), total_, stats_->transfer_speed()});
    return success();
  }

  // After the exchange: the refusal text, the final flush, or success.
  Status finish(const Status& exchanged) {
    if (status_ != 0 && !succeeded())
      return fail(status_error_text(status_, exchanged.ok() ? body_text(error_body_, content_type_) : ""));
    if (!exchanged) return exchanged;
    // A 2xx head always opens the file, so a successful exchange has a writer.
    return writer_->finish();
  }

 private:
  bool succeeded() const { return status_ >= 200 && status_ <= 299; }

  const std::filesystem::path& file_;
  const ProgressFn& on_progress_;
  long status_ = 0;
  std::uint64_t total_ = 0;
  std::optional<BufferedFileWriter> writer_;
  std::optional<TransferStats> stats_;
  std::string error_body_;
  std::string content_type_;
};

}  // namespace

std::string DownloadProgress::json_text() const {
  std::string text;
  text.reserve(112);
  text += R"({"progress":)";
  append_json_number(text, progress);
  text += R"(,"progressTotal":)";
  append_json_number(text, progress_total);
  text += R"(,"total":)";
  append_json_number(text, total);
  text += R"(,"transferSpeed":)";
  append_json_number(text, transfer_speed);
  text += '}';
  return text;
}

Json DownloadProgress::to_json() const {
  Json message = Json::object();
  message["progress"] = progress;
  message["progressTotal"] = progress_total;
  message["total"] = total;
  message["transferSpeed"] = transfer_speed;
  return message;
}

Status download(const DownloadRequest& request, const ProgressFn& on_progress) {
  auto url = parse_http_url(request.url);
  if (!url) return url.error();
  HttpRequest http;
  http.url = std::move(*url);
  http.method = request.body ? "POST" : "GET";
  http.headers = request.headers;
  // The HTTP client's default, which downloads have always sent.
  if (!has_header(http.headers, "accept")) http.headers.insert(http.headers.begin(), {"Accept", "*/*"});
  http.body = request.body;
  http.proxies = request.no_proxy ? ProxyRules::none() : lookup_system_proxy();
  http.receive_buffer_bytes = kReceiveBufferBytes;
  http.cancelled = request.cancelled;
  http.stall_limit = request.stall_limit;
  FileSink sink(request.file, on_progress);
  return sink.finish(exchange(http, sink));
}

}  // namespace installer::net
