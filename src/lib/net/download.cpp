#include "net/download.hpp"

#include <algorithm>

#include "net/body_text.hpp"
#include "net/content_range.hpp"
#include "net/file_writer.hpp"
#include "net/resume_record.hpp"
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

// A partial file that may be continued: its length and the record of the answer that started it.
struct Continuation {
  std::uint64_t offset = 0;
  ResumeRecord record;
};

// How a resumable download asks this time; absent for a plain download.
struct ResumeMode {
  std::string url;
  std::optional<Continuation> continuation;
};

class FileSink : public ResponseSink {
 public:
  FileSink(const std::filesystem::path& file, const ProgressFn& on_progress, const ResumeMode* resume)
      : file_(file), on_progress_(on_progress), resume_(resume) {}

  Status on_head(const ResponseHead& head) override {
    status_ = head.status;
    const bool continuing = resume_ && resume_->continuation;
    if (continuing && status_ == 416) return start_over();
    if (!succeeded()) {
      const auto* type = find_header(head.headers, "content-type");
      content_type_ = type ? *type : "";
      return success();
    }
    Result<BufferedFileWriter> writer = fail("");
    if (continuing && status_ == 206) {
      const auto* header = find_header(head.headers, "content-range");
      const auto range = header ? parse_content_range(*header) : std::nullopt;
      const auto& expected = *resume_->continuation;
      // Only the whole rest, of a body of the recorded length, makes the file whole again.
      if (!range || range->first != expected.offset || range->last + 1 != range->total ||
          (expected.record.total != 0 && range->total != expected.record.total))
        return start_over();
      offset_ = range->first;
      total_ = range->total;
      writer = BufferedFileWriter::append(file_);
    } else {
      total_ = head.content_length.value_or(0);
      writer = BufferedFileWriter::create(file_);
      if (writer && resume_) record_validator(head);
    }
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
    on_progress_(DownloadProgress{chunk.size(), offset_ + stats_->total_transferred(), total_, stats_->transfer_speed()});
    return success();
  }

  // After the exchange: the refusal text, the final flush, or success.
  Status finish(const Status& exchanged) {
    if (status_ != 0 && !succeeded())
      return fail(status_error_text(status_, exchanged.ok() ? body_text(error_body_, content_type_) : ""));
    if (!exchanged) return exchanged;
    // A 2xx head always opens the file, so a successful exchange has a writer.
    auto finished = writer_->finish();
    if (finished && resume_) remove_resume_record(file_);
    return finished;
  }

  // The server could not continue the partial file: the caller asks again from zero.
  bool must_start_over() const { return start_over_; }

 private:
  bool succeeded() const { return status_ >= 200 && status_ <= 299; }

  Status start_over() {
    start_over_ = true;
    return fail("the partial file cannot be continued");
  }

  // A whole body starts: the record of any earlier one goes, and this answer's validator, if it
  // has one, is kept for continuing it.
  void record_validator(const ResponseHead& head) {
    remove_resume_record(file_);
    if (auto validator = range_validator(head.headers))
      write_resume_record(file_, ResumeRecord{resume_->url, std::move(*validator), total_});
  }

  const std::filesystem::path& file_;
  const ProgressFn& on_progress_;
  const ResumeMode* resume_;
  long status_ = 0;
  bool start_over_ = false;
  std::uint64_t offset_ = 0;  // bytes already in the file when this body started
  std::uint64_t total_ = 0;
  std::optional<BufferedFileWriter> writer_;
  std::optional<TransferStats> stats_;
  std::string error_body_;
  std::string content_type_;
};

// The partial file at `file` when its record names `url`; nothing to continue otherwise.
std::optional<Continuation> continuation_for(const std::filesystem::path& file, const std::string& url) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size == 0) return std::nullopt;
  auto record = read_resume_record(file);
  if (!record || record->url != url || record->validator.empty()) return std::nullopt;
  return Continuation{size, std::move(*record)};
}

HttpRequest asking_for_the_rest(HttpRequest http, const Continuation& continuation) {
  remove_headers(http.headers, {"range", "if-range"});
  http.headers.emplace_back("Range", "bytes=" + std::to_string(continuation.offset) + "-");
  http.headers.emplace_back("If-Range", continuation.record.validator);
  return http;
}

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
  if (!request.resume) {
    FileSink sink(request.file, on_progress, nullptr);
    return sink.finish(exchange(http, sink));
  }
  ResumeMode mode{request.url, continuation_for(request.file, request.url)};
  while (true) {
    FileSink sink(request.file, on_progress, &mode);
    auto exchanged = exchange(mode.continuation ? asking_for_the_rest(http, *mode.continuation) : http, sink);
    // Only a continuation can be refused, so this asks from zero at most once.
    if (sink.must_start_over()) {
      mode.continuation.reset();
      continue;
    }
    return sink.finish(exchanged);
  }
}

}  // namespace installer::net
