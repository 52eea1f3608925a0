// Measures how long a windowed program takes from its start until its window shows a given colour:
// starts the program, watches its top-level windows (found by _NET_WM_PID), prints the milliseconds
// from the start to the first frame that has the colour, and ends the program. The program's
// standard output is discarded.
//
// A window is looked at when the X server reports that something was drawn into it (the DAMAGE
// extension), not by polling: reading a whole window every few milliseconds takes the CPU the
// measured program needs to start, on a small machine enough to move the figure, and takes more of
// it the longer the program is on screen before its colour shows.
// Usage: ready_probe RRGGBB TIMEOUT_MS PROGRAM [ARGS...]   (exit 0 found, 1 timed out, 2 usage)
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "x_windows.hpp"

namespace {

// Windows are also looked for at this interval, in case one was mapped before its process id was
// set on it; nothing is read from a window without a report of drawing.
constexpr int kWindowSearchMs = 20;

bool shows_colour(XImage* image, unsigned long rgb) {
  for (int y = 0; y < image->height; y += 2)
    for (int x = 0; x < image->width; x += 2)
      if ((XGetPixel(image, x, y) & 0xffffff) == rgb) return true;
  return false;
}

bool window_shows(Display* display, Window window, unsigned long rgb) {
  XImage* image = x_windows::capture(display, window);
  if (!image) return false;
  const bool found = shows_colour(image, rgb);
  XDestroyImage(image);
  return found;
}

/** The program's viewable windows, each with a damage report; looks at each new one once. */
class WatchedWindows {
 public:
  WatchedWindows(Display* display, pid_t pid, unsigned long rgb) : display_(display), pid_(pid), rgb_(rgb) {}

  /** True when a newly found window already shows the colour. */
  bool find_new() {
    bool found = false;
    for (Window window : x_windows::viewable_windows_of(display_, pid_)) {
      if (damages_.count(window)) continue;
      damages_[window] = XDamageCreate(display_, window, XDamageReportNonEmpty);
      found = found || window_shows(display_, window, rgb_);
    }
    return found;
  }

  /** True when the window a damage report names shows the colour. */
  bool on_damage(const XDamageNotifyEvent& event) {
    XDamageSubtract(display_, event.damage, None, None);
    return damages_.count(event.drawable) && window_shows(display_, event.drawable, rgb_);
  }

 private:
  Display* display_;
  pid_t pid_;
  unsigned long rgb_;
  std::map<Window, Damage> damages_;
};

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
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "ready_probe: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(x_windows::ignore_errors);
  // New top-level windows announce themselves, so one is found as soon as it is mapped.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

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
  WatchedWindows windows(display, pid, rgb);
  int status = 0;
  bool ready = false;
  while (!ready && std::chrono::steady_clock::now() - start < timeout) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (XPending(display) == 0) {
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      if (poll(&connection, 1, kWindowSearchMs) == 0) {
        ready = windows.find_new();
        continue;
      }
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == damage_event + XDamageNotify)
      ready = windows.on_damage(*reinterpret_cast<XDamageNotifyEvent*>(&event));
    else if (event.type == MapNotify)
      ready = windows.find_new();
  }
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  XCloseDisplay(display);
  if (!ready) return 1;
  std::printf("%.1f\n", elapsed.count());
  return 0;
}
