// The X11 side of the end-to-end tests, for the viewable top-level windows whose _NET_WM_PID is the
// given process:
//   x11-window close PID   asks them to close the way a window manager's close control does
//                          (WM_DELETE_WINDOW);
//   x11-window id PID      prints their window ids, one a line (for screenshots with `import`).
// Exit 0 when at least one window was found, 1 when none, 2 on a usage or display error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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
  int closing = argc == 3 && strcmp(argv[1], "close") == 0;
  if (argc != 3 || (!closing && strcmp(argv[1], "id") != 0)) {
    fprintf(stderr, "usage: x11-window close|id PID\n");
    return 2;
  }
  long wanted = strtol(argv[2], NULL, 10);
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x11-window: cannot open display\n");
    return 2;
  }
  Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window root = DefaultRootWindow(display), parent, *children = NULL;
  unsigned int count = 0;
  int found = 0;
  XQueryTree(display, root, &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (window_pid(display, children[i], pid_atom) != wanted) continue;
    found++;
    if (!closing) {
      printf("0x%lx\n", (unsigned long)children[i]);
      continue;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = children[i];
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)delete_window;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, children[i], False, NoEventMask, &event);
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return found ? 0 : 1;
}
