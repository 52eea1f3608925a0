/*
 * Answers the page's fetch and cancel commands. A fetch runs in the background: its arguments
 * become a request, the request is registered under the page's id, and the exchange fills an
 * in-memory sink from which the JSON answer is built. A cancel runs on the main thread and goes
 * through the registry both handlers share, where it raises the flag that the fetch's cancellation
 * callback reads.
 */
#include "facilities/http/http_facility.hpp"

#include <memory>

#include "core/utf8.hpp"
#include "facilities/http/request_options.hpp"
#include "facilities/http/request_registry.hpp"
#include "net/body_text.hpp"
#include "net/http_exchange.hpp"
#include "net/reason_phrase.hpp"
#include "net/transfer_error.hpp"

namespace installer {
namespace {

using http_facility::RequestRegistry;

// Statuses whose responses never carry a body.
bool is_null_body_status(long status) {
  return status == 101 || status == 103 || status == 204 || status == 205 || status == 304;
}

// The whole response in memory, up to the size the page accepts for it.
class MemorySink : public net::ResponseSink {
 public:
  explicit MemorySink(std::optional<std::uint64_t> max_body) : max_body_(max_body) {}

  Status on_head(const net::ResponseHead& head) override {
    head_ = head;
    return success();
  }
  Status on_body(std::string_view chunk) override {
    // The body held never exceeds the cap, so the subtraction cannot wrap. With a cap of 10 and 8
    // bytes held, a chunk of 2 is kept and a chunk of 3 fails before any of it is stored.
    if (max_body_ && chunk.size() > *max_body_ - body_.size())
      return fail(net::body_too_large_text(*max_body_, head_.url));
    body_.append(chunk);
    return success();
  }

  Json answer() const {
    Json headers = Json::array();
    // Header bytes need not be UTF-8, but JSON text must be. A list of pairs, unlike an object,
    // keeps repeated names such as two Set-Cookie headers.
    for (const auto& [name, value] : head_.headers) headers.push_back(Json::array({utf8_lossy(name), utf8_lossy(value)}));
    const auto* type = net::find_header(head_.headers, "content-type");
    Json out = Json::object();
    out["status"] = head_.status;
    out["statusText"] = net::reason_phrase(head_.status);
    out["url"] = head_.url;
    out["headers"] = std::move(headers);
    out["body"] = is_null_body_status(head_.status) ? std::string() : net::body_text(body_, type ? *type : "");
    return out;
  }

 private:
  std::optional<std::uint64_t> max_body_;
  net::ResponseHead head_;
  std::string body_;
};

Result<Json> fetch(RequestRegistry& registry, const Args& args, std::chrono::milliseconds stall_limit) {
  auto request = http_facility::request_from_args(args);
  if (!request) return request.error();
  // Must live until the exchange returns: the callback below holds a bare pointer to its flag. Its
  // destructor takes the id out of the registry on success and failure alike.
  auto registration = registry.begin(args.string("requestId"));
  // Stopped by http.cancel, or when the page that asked is gone.
  request->cancelled = [flag = registration->cancelled(), &args] { return flag->load() || args.abandoned(); };
  request->stall_limit = stall_limit;
  MemorySink sink(args.optional_size("maxBodySize"));
  if (auto sent = net::exchange(*request, sink); !sent) return sent.error();
  return sink.answer();
}

}  // namespace

void add_http_facility(CommandTable& table, std::chrono::milliseconds stall_limit) {
  // Both handlers hold a share, so the registry lives as long as either command does.
  auto registry = std::make_shared<RequestRegistry>();
  CommandSpec fetch_spec{"http.fetch",
                         {{"requestId", ArgType::String},
                          {"url", ArgType::String},
                          {"method", ArgType::String},
                          {"headers", ArgType::Json},
                          {"body", ArgType::OptionalString},
                          {"proxy", ArgType::Json},
                          {"maxBodySize", ArgType::OptionalSize}},
                         Runs::Background,
                         [registry, stall_limit](const Args& args) { return fetch(*registry, args, stall_limit); },
                         Origin::Facility};
  CommandSpec cancel_spec{"http.cancel",
                          {{"requestId", ArgType::String}},
                          Runs::MainThread,
                          [registry](const Args& args) -> Result<Json> {
                            // Succeeds for an unknown id too, since the request may not have
                            // started yet.
                            registry->cancel(args.string("requestId"));
                            return Json(nullptr);
                          },
                          Origin::Facility};
  table.add(std::move(fetch_spec));
  table.add(std::move(cancel_spec));
}

}  // namespace installer
