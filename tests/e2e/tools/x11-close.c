// Asks the windows of one process to close the way a window manager's close control does: sends
// WM_DELETE_WINDOW to every viewable top-level window whose _NET_WM_PID is the given process.
// Usage: x11-close PID   (exit 0 when at least one window was asked, 1 when none was found)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

static long window_pid(Display *display, Window window, Atom pid_atom) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  long pid = -1;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success && data) {
    if (count == 1 && format == 32) pid = (long)*(unsigned long *)data;
    XFree(data);
  }
  return pid;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: x11-close PID\n");
    return 2;
  }
  long wanted = strtol(argv[1], NULL, 10);
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x11-close: cannot open display\n");
    return 2;
  }
  Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window root = DefaultRootWindow(display), parent, *children = NULL;
  unsigned int count = 0;
  int asked = 0;
  XQueryTree(display, root, &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (window_pid(display, children[i], pid_atom) != wanted) continue;
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = children[i];
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)delete_window;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, children[i], False, NoEventMask, &event);
    asked++;
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return asked ? 0 : 1;
}
