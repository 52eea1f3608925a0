/*
 * Connects a cancel to its request through a shared flag, with one mutex guarding both the active
 * requests and the cancels that came early.
 */
#include "facilities/http/request_registry.hpp"

#include <algorithm>

namespace installer::http_facility {

std::unique_ptr<RequestRegistry::Registration> RequestRegistry::begin(const std::string& id) {
  auto flag = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard lock(mutex_);
    // A cancel that came first is used up here, and the request starts with its flag already
    // raised.
    if (auto early = std::find(early_cancels_.begin(), early_cancels_.end(), id); early != early_cancels_.end()) {
      early_cancels_.erase(early);
      flag->store(true);
    }
    active_[id] = flag;
  }
  return std::make_unique<Registration>(*this, id, flag);
}

void RequestRegistry::cancel(const std::string& id) {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(id); it != active_.end()) {
    it->second->store(true);
    return;
  }
  early_cancels_.push_back(id);
  // The 65th remembered id pushes out the oldest.
  if (early_cancels_.size() > kRememberedCancels) early_cancels_.pop_front();
}

void RequestRegistry::finish(const std::string& id) {
  std::lock_guard lock(mutex_);
  active_.erase(id);
}

}  // namespace installer::http_facility
