// Measures how long a windowed program takes from its start until its window shows a given colour:
// starts the program, watches its top-level windows (found by _NET_WM_PID) with XGetImage every
// few milliseconds, prints the milliseconds from the start to the first frame that has the colour,
// and ends the program. The program's standard output is discarded.
// Usage: ready_probe RRGGBB TIMEOUT_MS PROGRAM [ARGS...]   (exit 0 found, 1 timed out, 2 usage)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

long window_pid(Display* display, Window window, Atom pid_atom) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    if (count == 1 && format == 32) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

bool shows_colour(Display* display, Window window, unsigned long rgb) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int y = 0; y < image->height && !found; y += 2)
    for (int x = 0; x < image->width && !found; x += 2) found = (XGetPixel(image, x, y) & 0xffffff) == rgb;
  XDestroyImage(image);
  return found;
}

bool window_of_shows(Display* display, pid_t pid, Atom pid_atom, unsigned long rgb) {
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; i++)
    found = window_pid(display, children[i], pid_atom) == pid && shows_colour(display, children[i], rgb);
  if (children) XFree(children);
  return found;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // windows come and go while we look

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
  XSetErrorHandler(ignore_errors);
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);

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
    ready = window_of_shows(display, pid, pid_atom, rgb);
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
