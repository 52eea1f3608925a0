#pragma once
// What macOS reports about the machine, as the plain values its calls return (sysctl, the Mach host
// statistics, the mount table, the routing socket's interface list), and the turning of those values
// into the system-information samples. The macOS layer only makes the calls.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_info_source.hpp"

namespace installer::darwin {

// One processor's time since start-up, in scheduler ticks (host_processor_info, PROCESSOR_CPU_LOAD_INFO).
struct CpuTicks {
  std::uint64_t user = 0, system = 0, idle = 0, nice = 0;
};

// What sysctl says about the processors; all of them are the same model.
struct CpuIdentity {
  std::string vendor;                         // machdep.cpu.vendor
  std::string brand;                          // machdep.cpu.brand_string
  std::optional<std::uint64_t> frequency_hz;  // hw.cpufrequency; missing on Apple silicon
};

// One sample per processor, in the system's order, each labelled "cpu" + its index.
std::vector<platform::ProcessorSample> processor_samples(const std::vector<CpuTicks>& ticks,
                                                         const CpuIdentity& identity);

// Page counts of host_statistics64(HOST_VM_INFO64).
struct VmPages {
  std::uint64_t wired = 0, internal = 0, purgeable = 0, compressed = 0;
};

// vm.swapusage, in bytes.
struct SwapUsage {
  std::uint64_t total = 0, used = 0;
};

// Used memory counts what the system cannot hand out without swapping or compressing: wired pages,
// anonymous pages that are not purgeable, and the pages the compressor holds. File cache is free.
platform::MemorySample memory_sample(std::uint64_t physical_bytes, const VmPages& pages, std::uint64_t page_size,
                                     const SwapUsage& swap);

// One entry of the mount table (getmntinfo).
struct MountedVolume {
  std::string device;       // f_mntfromname, such as /dev/disk1s1
  std::string file_system;  // f_fstypename
  std::string mount_point;  // f_mntonname
  std::uint64_t block_size = 0, blocks = 0, available_blocks = 0;
  bool removable = false;  // MNT_REMOVABLE
  bool browsable = true;   // not MNT_DONTBROWSE: the system's own volumes hide from the user
};

// The storage medium IOKit names for a BSD disk ("disk1s1"): "Solid State", "Rotational", or nothing.
using MediumLookup = std::function<std::optional<std::string>(const std::string& bsd_name)>;

// The volumes the user sees, in mount order: not the system's hidden volumes, not device or automount
// file systems, none without capacity.
std::vector<platform::DiskSample> disk_samples(const std::vector<MountedVolume>& volumes,
                                               const MediumLookup& medium_of);

// The BSD name of a device path ("/dev/disk1s1" → "disk1s1"); nothing for a network or other source.
std::optional<std::string> bsd_disk_name(const std::string& device);

// One interface of the routing socket's list (NET_RT_IFLIST2), whose counters are 64-bit.
struct InterfaceCounters {
  std::string name;
  std::vector<std::uint8_t> link_address;  // empty for interfaces without one (loopback)
  std::uint64_t received_bytes = 0, sent_bytes = 0;
  std::uint64_t received_packets = 0, sent_packets = 0;
  std::uint64_t receive_errors = 0, send_errors = 0;
};

// A fresh list: each interface sampled once, so every counter's previous value is its total.
std::vector<platform::NetworkSample> network_samples(const std::vector<InterfaceCounters>& interfaces);

}  // namespace installer::darwin
