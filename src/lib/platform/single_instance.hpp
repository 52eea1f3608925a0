#pragma once
// One running installer per user: a second normal start hands its arguments and working directory to
// the running copy and ends.

#include <functional>
#include <memory>
#include <string>

#include "single_instance/handover.hpp"

namespace installer::platform {

// Held by the running copy for as long as it answers second starts.
class InstanceListener {
 public:
  virtual ~InstanceListener() = default;
};

struct InstanceClaim {
  enum class Kind {
    Primary,     // this is the running copy; `listener` is set
    HandedOver,  // a running copy of this user took the start over: end with status 0
    Unavailable  // neither reachable nor claimable: start normally without the facility
  } kind;
  std::unique_ptr<InstanceListener> listener;
};

// Keyed by `identifier` and the user. For the running copy, `on_second_start` runs on the main
// thread's event loop for each second start of the same user; starts of other users are refused.
InstanceClaim claim_single_instance(const std::string& identifier, const SecondStart& self,
                                    std::function<void(const SecondStart&)> on_second_start);

}  // namespace installer::platform
