#pragma once
// The system-information record the page receives from get_system_info, and the crash report embeds.

#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "platform/system_info_source.hpp"

namespace installer {

struct SystemSnapshot {
  std::optional<std::string> host_name, kernel_version, os_version;
  std::string model_identifier;
  platform::MemorySample memory;
  std::vector<platform::ProcessorSample> processors;
  std::vector<platform::DiskSample> disks;
  std::vector<platform::NetworkSample> networks;
};

// Everything the record needs, read fresh: the facility's samples and the hardware report.
SystemSnapshot take_system_snapshot();

// The record with its members in their documented order. Texts from the system that are not valid
// UTF-8 are shown with U+FFFD in place of the bad bytes, mount points included.
Json system_info_json(const SystemSnapshot& snapshot);

// A 32-bit float as the shortest decimal that reads back to the same float; null when not finite.
Json float_json(float value);

}  // namespace installer
