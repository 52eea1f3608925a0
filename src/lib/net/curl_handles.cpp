/*
 * Initialises libcurl once and grows header lists.
 */
#include "net/curl_handles.hpp"

#include <mutex>

namespace installer::net {

void ensure_curl_ready() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HeaderList::append(const std::string& line) {
  // A failed append leaves the old list intact, so list_ keeps it for the destructor.
  curl_slist* grown = curl_slist_append(list_, line.c_str());
  if (!grown) return false;
  list_ = grown;
  return true;
}

}  // namespace installer::net
