/* How the bare anchors of the benchmarks draw their pages: the same way the program does on the same
 * display, so that an anchor measures the page, not a different way of drawing it.
 *
 * The program (src/framework/gtk/render_mode.cpp, pages_draw_without_gl, with the driver names of
 * src/framework/core/gl_driver.cpp, software_gl_driver) draws its pages on the processor when the
 * display's OpenGL is software, unless one of WebKit's own switches (WEBKIT_DISABLE_COMPOSITING_MODE,
 * WEBKIT_FORCE_COMPOSITING_MODE) is set; it then sets WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER on
 * every web view (src/framework/gtk/navigation.cpp, apply_web_settings). This is a plain C copy of
 * that decision: keep the two alike.
 *
 * bare_draw_mode_apply() prints one line the benchmark runners read beside the program's own log:
 *   draw mode: processor (<driver>)        as the program's "pages draw on the processor: ..."
 *   draw mode: default (<reason>)          the program leaves WebKit's own choice too
 */
#ifndef KELPA_BENCH_BARE_DRAW_MODE_H
#define KELPA_BENCH_BARE_DRAW_MODE_H

#include <EGL/egl.h>
#include <gdk/gdk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

/* As software_gl_driver: "swrast" (llvmpipe, softpipe) and "kms_swrast". */
static int bare_software_gl_driver(const char *name) {
  return strcmp(name, "swrast") == 0 || strcmp(name, "kms_swrast") == 0;
}

static EGLDisplay bare_egl_display_of(GdkDisplay *display) {
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display)) return eglGetDisplay((EGLNativeDisplayType)gdk_x11_display_get_xdisplay(display));
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display))
    return eglGetDisplay((EGLNativeDisplayType)gdk_wayland_display_get_wl_display(display));
#endif
  return EGL_NO_DISPLAY;
}

/* Whether pages draw on the processor; `why` receives the driver's name or the reason they do not. */
static int bare_pages_draw_without_gl(const char **why) {
  static int decided = 0, without = 0;
  static char reason[128];
  if (!decided) {
    decided = 1;
    snprintf(reason, sizeof reason, "%s", "no EGL driver name");
    if (getenv("WEBKIT_DISABLE_COMPOSITING_MODE") || getenv("WEBKIT_FORCE_COMPOSITING_MODE")) {
      snprintf(reason, sizeof reason, "%s", "WebKit's compositing switch is set");
    } else {
      GdkDisplay *display = gdk_display_get_default();
      EGLDisplay egl = display ? bare_egl_display_of(display) : EGL_NO_DISPLAY;
      /* Left initialized, as the program does: WebKit draws through the same display. */
      if (egl != EGL_NO_DISPLAY && eglInitialize(egl, NULL, NULL)) {
        const char *extensions = eglQueryString(egl, EGL_EXTENSIONS);
        if (extensions && strstr(extensions, "EGL_MESA_query_driver")) {
          typedef const char *(*DriverName)(EGLDisplay);
          DriverName driver_name = (DriverName)eglGetProcAddress("eglGetDisplayDriverName");
          const char *name = driver_name ? driver_name(egl) : NULL;
          if (name) {
            without = bare_software_gl_driver(name);
            snprintf(reason, sizeof reason, "%s", name);
          }
        }
      }
    }
  }
  if (why) *why = reason;
  return without;
}

/* Prints the way pages draw (once) and sets the program's policy on the view's settings. */
static void bare_draw_mode_apply(WebKitWebView *view) {
  static int printed = 0;
  const char *why = NULL;
  int without = bare_pages_draw_without_gl(&why);
  if (!printed) {
    printed = 1;
    printf("draw mode: %s (%s)\n", without ? "processor" : "default", why);
    fflush(stdout);
  }
  if (without)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

#endif
