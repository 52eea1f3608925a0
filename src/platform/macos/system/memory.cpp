/*
 * Takes one memory reading from the Mach host's page statistics and from sysctl. A source that
 * fails leaves its part at zero or its default, and memory_sample is called all the same.
 */
#include <mach/mach.h>
#include <sys/sysctl.h>

#include "macos/system/mach_host.hpp"
#include "macos/system/sysctl_value.hpp"
#include "platform/system_info_source.hpp"
#include "system/darwin_samples.hpp"

namespace installer::platform {

MemorySample memory() {
  darwin::VmPages pages;
  vm_statistics64_data_t vm{};
  // Counted in integers, not bytes: the room in vm on the way in, the part filled on the way out.
  mach_msg_type_number_t count = HOST_VM_INFO64_COUNT;
  if (::host_statistics64(host_port(), HOST_VM_INFO64, reinterpret_cast<host_info64_t>(&vm), &count) == KERN_SUCCESS)
    pages = {vm.wire_count, vm.internal_page_count, vm.purgeable_count, vm.compressor_page_count};
  // The page size the host's statistics count in.
  vm_size_t page_size = 0;
  if (::host_page_size(host_port(), &page_size) != KERN_SUCCESS) page_size = 0;
  darwin::SwapUsage swap;
  if (const auto usage = sysctl_value<xsw_usage>("vm.swapusage")) swap = {usage->xsu_total, usage->xsu_used};
  return darwin::memory_sample(sysctl_value<std::uint64_t>("hw.memsize").value_or(0), pages, page_size, swap);
}

}  // namespace installer::platform
