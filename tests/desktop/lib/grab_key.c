/* Another X client holding a key combination: a passive grab on the root window for every state of
 * CapsLock and NumLock, as a desktop's own shortcut daemon would. Prints "ready" once the server
 * has the grabs and holds them until its standard input closes.
 *   grab_key <keysym> [control] [alt] [shift] [super]      e.g. grab_key k control alt */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "grab_key: cannot open the display\n");
    return 1;
  }
  KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
  if (!code) {
    fprintf(stderr, "grab_key: no key for %s\n", argv[1]);
    return 1;
  }
  unsigned int mods = 0;
  for (int i = 2; i < argc; ++i) {
    if (!strcmp(argv[i], "control")) mods |= ControlMask;
    else if (!strcmp(argv[i], "alt")) mods |= Mod1Mask;
    else if (!strcmp(argv[i], "shift")) mods |= ShiftMask;
    else if (!strcmp(argv[i], "super")) mods |= Mod4Mask;
  }
  const unsigned int locks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
  for (int i = 0; i < 4; ++i) {
    XGrabKey(display, code, mods | locks[i], DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False); /* a refused grab ends the program here with Xlib's error report */
  printf("ready\n");
  fflush(stdout);
  char buffer[64];
  while (read(0, buffer, sizeof buffer) > 0) {
  }
  XCloseDisplay(display);
  return 0;
}
