#pragma once
// The top-level X windows of a process (found by _NET_WM_PID), for the programs that watch a window
// from its program's start: the start-up probe and the first-frame probe.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/types.h>

#include <vector>

namespace x_windows {

inline long window_pid(Display* display, Window window, Atom pid_atom) {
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

/** The viewable top-level windows of `pid`. */
inline std::vector<Window> viewable_windows_of(Display* display, pid_t pid) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> found;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes attributes;
    if (window_pid(display, children[i], pid_atom) == pid && XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      found.push_back(children[i]);
  }
  if (children) XFree(children);
  return found;
}

/** The window's whole content now, or nullptr (it may have gone meanwhile). Free with XDestroyImage. */
inline XImage* capture(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return nullptr;
  return XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
}

inline int ignore_errors(Display*, XErrorEvent*) { return 0; }  // windows come and go while we look

}  // namespace x_windows
