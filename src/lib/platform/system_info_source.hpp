#pragma once
// The system-information facility: what the machine reports about itself, taken fresh on each call.
// Texts are the system's bytes as they are; the record built from them decides how to show them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace installer::platform {

struct ProcessorSample {
  std::string name;  // the processor's label as the system gives it
  std::uint64_t frequency_mhz = 0;
  float usage_percent = 0;  // from one sample
  std::string vendor_id;
  std::string brand;
};

struct MemorySample {
  std::uint64_t total = 0, used = 0, total_swap = 0, used_swap = 0;  // bytes
};

// The medium of a disk: rotational, solid state, or a code saying why neither could be told.
struct DiskKind {
  enum class Medium { Hdd, Ssd, Unknown } medium = Medium::Unknown;
  int unknown_code = -1;
};

struct DiskSample {
  DiskKind kind;
  std::string name;         // device name
  std::string file_system;  // file-system name
  std::string mount_point;
  std::uint64_t total_space = 0, available_space = 0;  // bytes
  bool is_removable = false;
};

// One interface counter: its value now and at the facility's previous sample of this interface.
struct Counter {
  std::uint64_t total = 0, previous = 0;
};

struct NetworkSample {
  std::string interface_name;
  Counter received, transmitted;                        // bytes
  Counter packets_received, packets_transmitted;
  Counter errors_on_received, errors_on_transmitted;
  std::array<std::uint8_t, 6> mac_address{};
};

std::optional<std::string> host_name();
std::optional<std::string> kernel_version();
std::optional<std::string> os_version();

std::vector<ProcessorSample> processors();
MemorySample memory();
// One per mounted volume that holds files (not the kernel's pseudo file systems), in mount order.
std::vector<DiskSample> disks();
// A fresh list: every interface is sampled once, so each counter's previous value is its total.
std::vector<NetworkSample> networks();

}  // namespace installer::platform
