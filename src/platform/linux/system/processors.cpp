/*
 * Builds the per-processor samples and the memory figures from the text of /proc and /sys.
 * processors() walks the cpu lines of /proc/stat, joins each by position with a block of
 * /proc/cpuinfo, and then asks sysfs for the current clock, with the cpuinfo clock as the
 * fallback. A /proc file that can't be read counts as empty text, so it leads to missing entries
 * or zeros, not to an error.
 */
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "linux/system/sys_file.hpp"
#include "platform/system_info_source.hpp"

namespace installer::platform {
namespace {

struct CpuInfoEntry {
  std::string vendor_id, brand;
  std::uint64_t mhz = 0;
};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// /proc/cpuinfo: one block per logical processor, in the same order as /proc/stat.
std::vector<CpuInfoEntry> cpuinfo_entries() {
  std::vector<CpuInfoEntry> entries;
  std::istringstream lines(read_small_file("/proc/cpuinfo").value_or(""));
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = trimmed(line.substr(0, colon));
    const std::string value = trimmed(line.substr(colon + 1));
    // A processor line opens a new block; lines before the first one have no entry to fill and are
    // dropped.
    if (key == "processor") entries.emplace_back();
    if (entries.empty()) continue;
    if (key == "vendor_id") entries.back().vendor_id = value;
    else if (key == "model name") entries.back().brand = value;
    else if (key == "cpu MHz") entries.back().mhz = static_cast<std::uint64_t>(std::strtod(value.c_str(), nullptr));
  }
  return entries;
}

std::uint64_t current_mhz(const std::string& label, std::uint64_t fallback) {
  // "cpu3" -> /sys/devices/system/cpu/cpu3/cpufreq/scaling_cur_freq, in kHz.
  auto khz = read_first_line("/sys/devices/system/cpu/" + label + "/cpufreq/scaling_cur_freq");
  if (!khz) return fallback;
  try {
    // 2400000 kHz gives 2400. Text that is no number makes stoull throw and ends in the fallback
    // as well.
    return std::stoull(*khz) / 1000;
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

// Usage is the share of non-idle time since boot: one sample, no waiting between two readings.
std::vector<ProcessorSample> processors() {
  const auto info = cpuinfo_entries();
  std::vector<ProcessorSample> samples;
  std::istringstream lines(read_small_file("/proc/stat").value_or(""));
  for (std::string line; std::getline(lines, line);) {
    // Skips the line that sums up all processors, where a space follows "cpu", and keeps cpu0,
    // cpu1 and so on.
    if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    std::istringstream fields(line);
    std::string label;
    fields >> label;
    // user nice system idle iowait irq softirq steal (guest time is already inside user and nice)
    std::uint64_t value[8] = {};
    // If the line has fewer columns, the reads fail and the remaining values stay zero.
    for (auto& v : value) fields >> v;
    std::uint64_t total = 0;
    for (auto v : value) total += v;
    // Waiting for I/O counts as idle: with idle 700, iowait 100 and a total of 1000, usage is 20
    // percent.
    const std::uint64_t idle = value[3] + value[4];
    ProcessorSample sample;
    sample.name = label;
    sample.usage_percent = total ? static_cast<float>(100.0 * static_cast<double>(total - idle) / static_cast<double>(total)) : 0.0f;
    // The number of samples so far, not the number in the label, picks the cpuinfo block, so both
    // files must list the processors in the same order.
    const std::size_t index = samples.size();
    if (index < info.size()) {
      sample.vendor_id = info[index].vendor_id;
      sample.brand = info[index].brand;
    }
    sample.frequency_mhz = current_mhz(label, index < info.size() ? info[index].mhz : 0);
    samples.push_back(std::move(sample));
  }
  return samples;
}

MemorySample memory() {
  std::uint64_t total = 0, available = 0, swap_total = 0, swap_free = 0;
  std::istringstream lines(read_small_file("/proc/meminfo").value_or(""));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string key;
    std::uint64_t kib = 0;
    // The unit after the number stays unread; a value of 16384 becomes 16777216 bytes.
    fields >> key >> kib;
    if (key == "MemTotal:") total = kib * 1024;
    else if (key == "MemAvailable:") available = kib * 1024;
    else if (key == "SwapTotal:") swap_total = kib * 1024;
    else if (key == "SwapFree:") swap_free = kib * 1024;
  }
  // Used is total minus free, held at 0 when free is not the smaller one, since the unsigned
  // subtraction would wrap.
  return {total, total > available ? total - available : 0, swap_total, swap_total > swap_free ? swap_total - swap_free : 0};
}

}  // namespace installer::platform
