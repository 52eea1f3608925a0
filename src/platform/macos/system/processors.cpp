/*
 * Reads each processor's load ticks from the Mach host and combines them with the processor's
 * identity from sysctl. If the ticks cannot be read, darwin::processor_samples still gets the
 * identity, with an empty list.
 */
#include <mach/mach.h>

#include "macos/system/mach_host.hpp"
#include "macos/system/sysctl_value.hpp"
#include "platform/system_info_source.hpp"
#include "system/darwin_samples.hpp"

namespace installer::platform {
namespace {

// The per-processor array host_processor_info allocates in this task.
class ProcessorInfoArray {
 public:
  ~ProcessorInfoArray() {
    // The count is in integers, while vm_deallocate takes bytes: 8 processors with 4 counters each
    // give 32 integers, or 128 bytes.
    if (data) ::vm_deallocate(::mach_task_self(), reinterpret_cast<vm_address_t>(data), count * sizeof(integer_t));
  }
  processor_info_array_t data = nullptr;
  mach_msg_type_number_t count = 0;
};

std::vector<darwin::CpuTicks> processor_ticks() {
  natural_t processor_count = 0;
  ProcessorInfoArray info;
  if (::host_processor_info(host_port(), PROCESSOR_CPU_LOAD_INFO, &processor_count, &info.data, &info.count) !=
      KERN_SUCCESS)
    return {};
  const auto* load = reinterpret_cast<const processor_cpu_load_info*>(info.data);
  // The ticks are copied out because info gives the kernel's array back on return.
  std::vector<darwin::CpuTicks> ticks;
  for (natural_t i = 0; i < processor_count; ++i) {
    const unsigned* t = load[i].cpu_ticks;
    ticks.push_back({t[CPU_STATE_USER], t[CPU_STATE_SYSTEM], t[CPU_STATE_IDLE], t[CPU_STATE_NICE]});
  }
  return ticks;
}

}  // namespace

// Usage is the share of non-idle time since start-up: one sample, no waiting between two readings.
std::vector<ProcessorSample> processors() {
  // Unknown texts become empty strings, but an unknown frequency stays absent instead of turning
  // into 0.
  const darwin::CpuIdentity identity{sysctl_text("machdep.cpu.vendor").value_or(""),
                                     sysctl_text("machdep.cpu.brand_string").value_or(""),
                                     sysctl_value<std::uint64_t>("hw.cpufrequency")};
  return darwin::processor_samples(processor_ticks(), identity);
}

}  // namespace installer::platform
