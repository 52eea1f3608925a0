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

// The running copy's process id, told to a second start before it hands over.
using BeforeHandover = std::function<void(int running_copy_process_id)>;

// Keyed by `identifier` and the user. For the running copy, `on_second_start` runs on the main
// thread's event loop for each second start of the same user; starts of other users are refused. A
// second start calls `before_handover` (when given) once it has reached the running copy of its user,
// before it sends its start: the running copy acts on the start at once.
InstanceClaim claim_single_instance(const std::string& identifier, const SecondStart& self,
                                    std::function<void(const SecondStart&)> on_second_start,
                                    const BeforeHandover& before_handover = {});

}  // namespace installer::platform
