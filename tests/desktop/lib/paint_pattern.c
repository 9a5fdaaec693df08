/* Paints a known pattern on the X screen for the capture tests: an undecorated window (override
 * redirect, so the window manager neither frames nor moves it) at a given place, filled with
 * pixels that the test can compute. Prints "ready" once the pattern is on the screen and keeps
 * it there until it is killed or its standard input closes.
 *   paint_pattern X Y WIDTH HEIGHT SEED
 * Pixel (i, j) of the window: red (i * 7 + SEED) % 256, green (j * 11 + SEED * 3) % 256,
 * blue (i ^ j) % 256. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int shift_of(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    s++;
  }
  return s;
}

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: %s X Y WIDTH HEIGHT SEED\n", argv[0]);
    return 2;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]), seed = atoi(argv[5]);
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  int screen = DefaultScreen(dpy);
  Visual* visual = DefaultVisual(dpy, screen);
  int depth = DefaultDepth(dpy, screen);
  if (visual->class != TrueColor || depth < 24) {
    fprintf(stderr, "needs a 24-bit TrueColor screen\n");
    return 1;
  }
  XSetWindowAttributes attrs;
  attrs.override_redirect = True;
  attrs.background_pixmap = None;
  attrs.event_mask = ExposureMask | StructureNotifyMask;
  Window win = XCreateWindow(dpy, RootWindow(dpy, screen), x, y, (unsigned)w, (unsigned)h, 0, depth, InputOutput,
                             visual, CWOverrideRedirect | CWBackPixmap | CWEventMask, &attrs);
  char* data = malloc((size_t)w * (size_t)h * 4);
  XImage* image = XCreateImage(dpy, visual, (unsigned)depth, ZPixmap, 0, data, (unsigned)w, (unsigned)h, 32, 0);
  int rs = shift_of(visual->red_mask), gs = shift_of(visual->green_mask), bs = shift_of(visual->blue_mask);
  for (int j = 0; j < h; j++) {
    for (int i = 0; i < w; i++) {
      unsigned long r = (unsigned long)((i * 7 + seed) % 256), g = (unsigned long)((j * 11 + seed * 3) % 256),
                    b = (unsigned long)((i ^ j) % 256);
      XPutPixel(image, i, j, (r << rs) | (g << gs) | (b << bs));
    }
  }
  GC gc = XCreateGC(dpy, win, 0, NULL);
  XMapRaised(dpy, win);
  int ready = 0;
  int fd = ConnectionNumber(dpy);
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == Expose || ev.type == MapNotify) {
        XRaiseWindow(dpy, win);
        XPutImage(dpy, win, gc, image, 0, 0, 0, 0, (unsigned)w, (unsigned)h);
        XSync(dpy, False);
        if (!ready) {
          ready = 1;
          printf("ready\n");
          fflush(stdout);
        }
      }
    }
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buf[64];
      if (read(STDIN_FILENO, buf, sizeof buf) <= 0) break;
    }
  }
  XCloseDisplay(dpy);
  return 0;
}
