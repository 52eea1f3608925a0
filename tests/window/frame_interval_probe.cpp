// Watches a running program's top-level window for a while, capturing it every few milliseconds, and
// prints one JSON line: how many different frames it showed and the longest time between two of
// them, and the 95th percentile of those times. For a page that changes in every frame, the longest is
// the longest the window went without painting.
// Usage: frame_interval_probe PID DURATION_MS   (exit 0 when at least two frames were seen, 1 when
//        not, 2 usage)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "window_frames.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: frame_interval_probe PID DURATION_MS\n");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
  const auto duration = std::chrono::milliseconds(std::atol(argv[2]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "frame_interval_probe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(x_windows::ignore_errors);

  std::optional<window_frames::Frame> latest;
  Clock::time_point latest_at;
  std::vector<double> intervals_ms;
  int frames = 0;
  for (const auto start = Clock::now(); Clock::now() - start < duration;) {
    auto frame = window_frames::capture_window_of(display, pid);
    const auto now = Clock::now();
    if (frame && frame != latest) {
      if (frames > 0) intervals_ms.push_back(std::chrono::duration<double, std::milli>(now - latest_at).count());
      frames++;
      latest = std::move(frame);
      latest_at = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  XCloseDisplay(display);
  std::sort(intervals_ms.begin(), intervals_ms.end());
  const auto at = [&](double share) {
    return intervals_ms.empty() ? 0.0 : intervals_ms[static_cast<std::size_t>(share * (intervals_ms.size() - 1))];
  };
  std::printf("{\"frames\": %d, \"largest_interval_ms\": %.1f, \"p95_interval_ms\": %.1f}\n", frames, at(1.0), at(0.95));
  return frames >= 2 ? 0 : 1;
}
