/* Prints the pixels of a window as the X screen shows it, with the window manager's frame around
 * it: "WIDTH HEIGHT\n" and then WIDTH * HEIGHT pixels of three bytes (red, green, blue), row by row.
 *   window_image WINDOW_ID */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

static int shift_of(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    s++;
  }
  return s;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
    return 2;
  }
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  Window root = DefaultRootWindow(dpy);
  Window window = (Window)strtoul(argv[1], NULL, 0);
  /* The frame: the window's ancestor that is a child of the root. */
  for (;;) {
    Window r, parent, *children = NULL;
    unsigned int n = 0;
    if (!XQueryTree(dpy, window, &r, &parent, &children, &n)) {
      fprintf(stderr, "no window %s\n", argv[1]);
      return 1;
    }
    if (children) XFree(children);
    if (parent == root) break;
    window = parent;
  }
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy, window, &attrs)) return 1;
  int x, y;
  Window child;
  XTranslateCoordinates(dpy, window, root, 0, 0, &x, &y, &child);
  /* Read from the root, clipped to the screen: what a person sees there. */
  int w = attrs.width, h = attrs.height;
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > attrs.screen->width) w = attrs.screen->width - x;
  if (y + h > attrs.screen->height) h = attrs.screen->height - y;
  if (w <= 0 || h <= 0) {
    fprintf(stderr, "the window is off the screen\n");
    return 1;
  }
  XImage* image = XGetImage(dpy, root, x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return 1;
  int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask), bs = shift_of(image->blue_mask);
  printf("%d %d\n", w, h);
  for (int j = 0; j < h; j++) {
    for (int i = 0; i < w; i++) {
      unsigned long p = XGetPixel(image, i, j);
      putchar((int)((p & image->red_mask) >> rs));
      putchar((int)((p & image->green_mask) >> gs));
      putchar((int)((p & image->blue_mask) >> bs));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(dpy);
  return 0;
}
