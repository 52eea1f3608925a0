#include "crash/crash_report.hpp"

#include "identity.hpp"
#include "net/curl_handles.hpp"
#include "settings.hpp"

namespace installer {
namespace {

constexpr const char* kEndpointPath = "/feedback/software";
constexpr long kTimeoutMilliseconds = 3000;

// The same value with every object's members in byte order of their names, at every level.
nlohmann::json sorted(const Json& value) { return nlohmann::json::parse(value.dump()); }

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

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
  net::ensure_curl_ready();
  net::EasyHandle curl(curl_easy_init());
  if (!curl) return;
  net::HeaderList headers;
  if (!headers.append("Content-Type: application/json")) return;
  const std::string url = std::string(settings::kFeedbackServer) + kEndpointPath;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, kTimeoutMilliseconds);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, discard);
  curl_easy_perform(curl.get());
}

}  // namespace installer
