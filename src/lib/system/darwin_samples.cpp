/*
 * Turns raw macOS figures into the platform's sample records by plain arithmetic and filtering,
 * making no system call itself. The list functions walk their input once and keep its order.
 * Storage kinds come from the lookup the caller passes in, which disk_samples asks only about
 * volumes with a plain /dev name. Nothing is kept between calls, so no sample holds a change since
 * an earlier one.
 */
#include "system/darwin_samples.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace installer::darwin {
namespace {

constexpr std::uint64_t kHertzPerMegahertz = 1'000'000;

// Device and automount file systems hold no user files.
bool is_pseudo_file_system(std::string_view file_system) {
  static constexpr std::array<std::string_view, 2> kPseudo = {"devfs", "autofs"};
  return std::find(kPseudo.begin(), kPseudo.end(), file_system) != kPseudo.end();
}

platform::DiskKind kind_of(const std::optional<std::string>& medium) {
  // An empty optional equals neither text, so an unknown medium falls through to the default kind.
  if (medium == "Solid State") return {platform::DiskKind::Medium::Ssd, 0};
  if (medium == "Rotational") return {platform::DiskKind::Medium::Hdd, 0};
  return {};
}

// Sampled once: the previous sample is this one.
platform::Counter once(std::uint64_t value) { return {value, value}; }

}  // namespace

std::vector<platform::ProcessorSample> processor_samples(const std::vector<CpuTicks>& ticks,
                                                         const CpuIdentity& identity) {
  // Adding half a megahertz before dividing rounds to the nearest: 2,400,500,000 Hz becomes 2401.
  // A missing frequency is reported as 0.
  const std::uint64_t mhz =
      identity.frequency_hz ? (*identity.frequency_hz + kHertzPerMegahertz / 2) / kHertzPerMegahertz : 0;
  std::vector<platform::ProcessorSample> samples;
  for (std::size_t index = 0; index < ticks.size(); ++index) {
    const CpuTicks& t = ticks[index];
    // The ticks run from start-up, so usage is an average over that whole time. With user 30,
    // system 15, nice 5 and idle 150, busy is 50 of 200 ticks, or 25 percent.
    const std::uint64_t busy = t.user + t.system + t.nice;
    const std::uint64_t total = busy + t.idle;
    platform::ProcessorSample sample;
    sample.name = "cpu" + std::to_string(index);
    sample.frequency_mhz = mhz;
    // A processor without any ticks shows 0, which also avoids dividing by zero.
    sample.usage_percent =
        total ? static_cast<float>(100.0 * static_cast<double>(busy) / static_cast<double>(total)) : 0.0f;
    sample.vendor_id = identity.vendor;
    sample.brand = identity.brand;
    samples.push_back(std::move(sample));
  }
  return samples;
}

platform::MemorySample memory_sample(std::uint64_t physical_bytes, const VmPages& pages, std::uint64_t page_size,
                                     const SwapUsage& swap) {
  // The counts are unsigned, so a plain subtraction would wrap to a huge number if purgeable
  // exceeded internal.
  const std::uint64_t anonymous = pages.internal > pages.purgeable ? pages.internal - pages.purgeable : 0;
  const std::uint64_t used = (pages.wired + anonymous + pages.compressed) * page_size;
  // Both used values are capped so that neither can exceed its total in the record.
  return {physical_bytes, std::min(used, physical_bytes), swap.total, std::min(swap.used, swap.total)};
}

std::optional<std::string> bsd_disk_name(const std::string& device) {
  constexpr std::string_view kDevices = "/dev/";
  // The bare prefix "/dev/" is refused too, since no name would be left after it.
  if (device.size() <= kDevices.size() || device.compare(0, kDevices.size(), kDevices) != 0) return std::nullopt;
  const std::string name = device.substr(kDevices.size());
  if (name.find('/') != std::string::npos) return std::nullopt;
  return name;
}

std::vector<platform::DiskSample> disk_samples(const std::vector<MountedVolume>& volumes,
                                               const MediumLookup& medium_of) {
  std::vector<platform::DiskSample> samples;
  for (const auto& volume : volumes) {
    if (!volume.browsable || is_pseudo_file_system(volume.file_system) || volume.blocks == 0) continue;
    platform::DiskSample disk;
    const auto bsd_name = bsd_disk_name(volume.device);
    // A network source such as //server/share has no BSD name, so the lookup is skipped and the
    // kind keeps its default.
    disk.kind = kind_of(bsd_name ? medium_of(*bsd_name) : std::nullopt);
    disk.name = volume.device;
    disk.file_system = volume.file_system;
    disk.mount_point = volume.mount_point;
    // Space is counted in blocks: 1,000 blocks of 4,096 bytes give 4,096,000 bytes.
    disk.total_space = volume.blocks * volume.block_size;
    disk.available_space = volume.available_blocks * volume.block_size;
    disk.is_removable = volume.removable;
    samples.push_back(std::move(disk));
  }
  return samples;
}

std::vector<platform::NetworkSample> network_samples(const std::vector<InterfaceCounters>& interfaces) {
  std::vector<platform::NetworkSample> samples;
  for (const auto& interface : interfaces) {
    platform::NetworkSample sample;
    sample.interface_name = interface.name;
    // Only an Ethernet-style address has the six bytes the record shows; others stay zero.
    if (interface.link_address.size() == sample.mac_address.size())
      std::copy(interface.link_address.begin(), interface.link_address.end(), sample.mac_address.begin());
    sample.received = once(interface.received_bytes);
    sample.transmitted = once(interface.sent_bytes);
    sample.packets_received = once(interface.received_packets);
    sample.packets_transmitted = once(interface.sent_packets);
    sample.errors_on_received = once(interface.receive_errors);
    sample.errors_on_transmitted = once(interface.send_errors);
    samples.push_back(std::move(sample));
  }
  return samples;
}

}  // namespace installer::darwin
