// Records what a windowed program shows from its start: starts the program, captures its top-level
// window every few milliseconds and keeps every frame that differs from the one before. A frame of
// one colour only is "empty"; the first frame that is not is written to OUT_DIR/first.ppm, and the
// frame the window settles on (unchanged for SETTLE_MS) to OUT_DIR/settled.ppm. Prints one JSON
// line: the empty frames in the order they appeared (colour and milliseconds from the start), the
// milliseconds from the start to the first and the settled frame, and how many different frames
// were seen. Ends the program.
// Usage: first_frame_probe OUT_DIR TIMEOUT_MS SETTLE_MS PROGRAM [ARGS...]
//        (exit 0 settled, 1 no frame or never settled, 2 usage)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "window_frames.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using window_frames::Frame;
using window_frames::capture_window_of;

bool write_ppm(const std::string& path, const Frame& frame) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << frame.width << ' ' << frame.height << "\n255\n";
  for (std::uint32_t pixel : frame.pixels) {
    const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

double ms_since(Clock::time_point start, Clock::time_point then) {
  return std::chrono::duration<double, std::milli>(then - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: first_frame_probe OUT_DIR TIMEOUT_MS SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string out_dir = argv[1];
  const auto timeout = std::chrono::milliseconds(std::atol(argv[2]));
  const auto settle = std::chrono::milliseconds(std::atol(argv[3]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame_probe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(x_windows::ignore_errors);

  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    execvp(argv[4], argv + 4);
    std::perror(argv[4]);
    _exit(127);
  }

  std::vector<std::pair<std::uint32_t, double>> empty_frames;
  std::optional<Frame> first, latest;
  Clock::time_point first_at, latest_at;
  int distinct = 0;
  bool settled = false;
  int status = 0;
  while (Clock::now() - start < timeout) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    auto frame = capture_window_of(display, pid);
    const auto now = Clock::now();
    if (frame && frame != latest) {
      distinct++;
      latest = std::move(frame);
      latest_at = now;
      if (!first) {
        if (auto colour = latest->single_colour()) {
          empty_frames.emplace_back(*colour, ms_since(start, now));
        } else {
          first = latest;
          first_at = now;
        }
      }
    } else if (first && now - latest_at >= settle) {
      settled = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  XCloseDisplay(display);

  if (first) write_ppm(out_dir + "/first.ppm", *first);
  if (latest) write_ppm(out_dir + "/settled.ppm", *latest);
  std::string empty;
  for (const auto& [colour, ms] : empty_frames) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s{\"colour\": \"%06x\", \"ms\": %.1f}", empty.empty() ? "" : ", ", colour, ms);
    empty += entry;
  }
  std::printf("{\"empty\": [%s], \"first_ms\": %.1f, \"settled_ms\": %.1f, \"frames\": %d, \"settled\": %s}\n",
              empty.c_str(), first ? ms_since(start, first_at) : -1.0, latest ? ms_since(start, latest_at) : -1.0,
              distinct, settled ? "true" : "false");
  return settled ? 0 : 1;
}
