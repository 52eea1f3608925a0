#include "crash/crash_report.hpp"

#include "identity.hpp"
#include "net/http_exchange.hpp"
#include "settings.hpp"

namespace installer {
namespace {

constexpr const char* kEndpointPath = "/feedback/software";
constexpr std::chrono::milliseconds kTimeLimit = std::chrono::seconds(3);

// The same value with every object's members in byte order of their names, at every level.
nlohmann::json sorted(const Json& value) { return nlohmann::json::parse(value.dump()); }

// Nothing can be done about the answer in a crashing process.
class Discard : public net::ResponseSink {
 public:
  Status on_head(const net::ResponseHead&) override { return success(); }
  Status on_body(std::string_view) override { return success(); }
};

}  // namespace

std::string crash_report_body(const CrashFacts& facts) {
  nlohmann::json report;  // std::map members: written in byte order whatever the filling order
  report["attachment"] = "[]";
  report["content"] = std::string(identity::kShellName) + " run fail\n" + "payload " + facts.payload + " \n" +
                      "location " + facts.location;
  report["event"] = "installer";
  report["file"] = "[" + std::to_string(facts.unix_seconds) + "] SYSTEM INFO \n\n" + sorted(facts.system_info).dump();
  report["os"] = "mac";
  report["product"] = identity::kInstalledProduct;
  report["userID"] = facts.user_id;
  report["version"] = identity::kShellVersion;
  return report.dump();
}

void send_crash_report(const std::string& body) {
  auto url = net::parse_http_url(std::string(settings::kFeedbackServer) + kEndpointPath);
  if (!url) return;
  net::HttpRequest request;
  request.url = std::move(*url);
  request.method = "POST";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body;
  // The same proxy every other request of the host uses.
  request.proxies = net::lookup_system_proxy();
  request.time_limit = kTimeLimit;
  Discard sink;
  (void)net::exchange(request, sink);
}

}  // namespace installer
