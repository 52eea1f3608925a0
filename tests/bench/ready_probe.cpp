// Measures how long a windowed program takes from its start until its window shows a given colour:
// starts the program, watches its top-level windows (found by _NET_WM_PID) with XGetImage every
// few milliseconds, prints the milliseconds from the start to the first frame that has the colour,
// and ends the program. The program's standard output is discarded.
// Usage: ready_probe RRGGBB TIMEOUT_MS PROGRAM [ARGS...]   (exit 0 found, 1 timed out, 2 usage)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "x_windows.hpp"

namespace {

bool shows_colour(XImage* image, unsigned long rgb) {
  for (int y = 0; y < image->height; y += 2)
    for (int x = 0; x < image->width; x += 2)
      if ((XGetPixel(image, x, y) & 0xffffff) == rgb) return true;
  return false;
}

bool window_of_shows(Display* display, pid_t pid, unsigned long rgb) {
  for (Window window : x_windows::viewable_windows_of(display, pid)) {
    XImage* image = x_windows::capture(display, window);
    if (!image) continue;
    const bool found = shows_colour(image, rgb);
    XDestroyImage(image);
    if (found) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: ready_probe RRGGBB TIMEOUT_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const unsigned long rgb = std::strtoul(argv[1], nullptr, 16);
  const auto timeout = std::chrono::milliseconds(std::atol(argv[2]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "ready_probe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(x_windows::ignore_errors);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The program's own output would mix with the measurement on standard output.
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    execvp(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  int status = 0;
  bool ready = false;
  while (!ready && std::chrono::steady_clock::now() - start < timeout) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    ready = window_of_shows(display, pid, rgb);
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  XCloseDisplay(display);
  if (!ready) return 1;
  std::printf("%.1f\n", elapsed.count());
  return 0;
}
