/*
 * Gathers one snapshot of the machine and turns it into the JSON record. take_system_snapshot does
 * the reading, from the platform calls and the hardware report; system_info_json only formats what
 * it is given, so the same snapshot gives the same record. Small helpers build the entries for
 * processors, disks and networks. Texts pass through utf8_lossy because a JSON string has to be
 * valid UTF-8.
 */
#include "system/system_info_record.hpp"

#include <cmath>
#include <cstdio>

#include "core/shortest_decimal.hpp"
#include "core/utf8.hpp"
#include "system/model_identifier.hpp"

namespace installer {
namespace {

// A text the system could not give becomes null, so its member is still present in the record.
Json optional_text(const std::optional<std::string>& text) {
  return text ? Json(utf8_lossy(*text)) : Json(nullptr);
}

Json disk_kind(const platform::DiskKind& kind) {
  switch (kind.medium) {
    case platform::DiskKind::Medium::Hdd: return "HDD";
    case platform::DiskKind::Medium::Ssd: return "SSD";
    case platform::DiskKind::Medium::Unknown: break;
  }
  // An unknown medium is an object carrying its code, so code 7 gives {"Unknown": 7}, while the
  // known media are plain strings.
  return Json{{"Unknown", kind.unknown_code}};
}

// The change since the facility's previous sample; a counter that went back (reset) shows 0.
std::uint64_t since_previous(const platform::Counter& counter) {
  // A total of 500 after 300 gives 200. The comparison comes first because the unsigned
  // subtraction would wrap after a reset.
  return counter.total > counter.previous ? counter.total - counter.previous : 0;
}

std::string mac_text(const std::array<std::uint8_t, 6>& mac) {
  // Six pairs of digits and five colons make 17 characters, plus the terminating zero.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text;
}

Json processor_json(const platform::ProcessorSample& cpu) {
  Json out = Json::object();
  out["name"] = utf8_lossy(cpu.name);
  out["frequency"] = cpu.frequency_mhz;
  out["cpu_usage"] = float_json(cpu.usage_percent);
  out["vendor_id"] = utf8_lossy(cpu.vendor_id);
  out["brand"] = utf8_lossy(cpu.brand);
  return out;
}

Json disk_json(const platform::DiskSample& disk) {
  Json out = Json::object();
  out["kind"] = disk_kind(disk.kind);
  out["name"] = utf8_lossy(disk.name);
  out["file_system"] = utf8_lossy(disk.file_system);
  out["mount_point"] = utf8_lossy(disk.mount_point);
  out["total_space"] = disk.total_space;
  out["available_space"] = disk.available_space;
  out["is_removable"] = disk.is_removable;
  return out;
}

Json network_json(const platform::NetworkSample& net) {
  Json out = Json::object();
  out["interface_name"] = utf8_lossy(net.interface_name);
  const std::pair<const char*, const platform::Counter*> counters[] = {
      {"received", &net.received},
      {"transmitted", &net.transmitted},
      {"packets_received", &net.packets_received},
      {"packets_transmitted", &net.packets_transmitted},
      {"errors_on_received", &net.errors_on_received},
      {"errors_on_transmitted", &net.errors_on_transmitted},
  };
  // Each counter gives two members: "received" holds the change since the previous sample and
  // "total_received" the running total.
  for (const auto& [name, counter] : counters) {
    out[name] = since_previous(*counter);
    out[std::string("total_") + name] = counter->total;
  }
  out["mac_address"] = Json::array();
  for (auto byte : net.mac_address) out["mac_address"].push_back(byte);
  out["mac_address_str"] = mac_text(net.mac_address);
  return out;
}

}  // namespace

Json float_json(float value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(value)) return nullptr;
  // The double nearest to the short decimal prints back as the same decimal.
  return shortest_decimal(value);
}

SystemSnapshot take_system_snapshot() {
  SystemSnapshot snapshot;
  snapshot.memory = platform::memory();
  snapshot.processors = platform::processors();
  snapshot.host_name = platform::host_name();
  snapshot.kernel_version = platform::kernel_version();
  snapshot.os_version = platform::os_version();
  snapshot.disks = platform::disks();
  snapshot.networks = platform::networks();
  // Unlike a plain read, this starts the hardware report program, so each snapshot costs at least
  // one new process.
  snapshot.model_identifier = read_model_identifier();
  return snapshot;
}

Json system_info_json(const SystemSnapshot& snapshot) {
  Json record = Json::object();
  record["hostname"] = optional_text(snapshot.host_name);
  record["kernel_version"] = optional_text(snapshot.kernel_version);
  record["os_version"] = optional_text(snapshot.os_version);
  record["name"] = utf8_lossy(snapshot.model_identifier);
  record["total_memory"] = snapshot.memory.total;
  record["used_memory"] = snapshot.memory.used;
  record["total_swap"] = snapshot.memory.total_swap;
  record["used_swap"] = snapshot.memory.used_swap;
  // Starting from an empty array makes a list without entries show as [] instead of a missing
  // member. The disks and networks below do the same.
  record["cpus"] = Json::array();
  for (const auto& cpu : snapshot.processors) record["cpus"].push_back(processor_json(cpu));
  record["cpu_count"] = snapshot.processors.size();
  record["disks"] = Json::array();
  for (const auto& disk : snapshot.disks) record["disks"].push_back(disk_json(disk));
  record["networks"] = Json::array();
  for (const auto& net : snapshot.networks) record["networks"].push_back(network_json(net));
  return record;
}

}  // namespace installer
