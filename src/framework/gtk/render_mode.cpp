/*
 * Finds out whether the display's OpenGL runs in software, by going from GDK's default display to
 * its EGL display and asking that for its driver's name. A check that cannot be settled answers
 * false, so it takes a driver name recognised as software to get true.
 */
#include "render_mode.h"

#include <EGL/egl.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/gl_driver.h"
#include "framework/core/log.h"

namespace kelpa::fw::gtk {

namespace {

EGLDisplay egl_display_of(GdkDisplay* display) {
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display))
    return eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(gdk_x11_display_get_xdisplay(display)));
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display))
    return eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(gdk_wayland_display_get_wl_display(display)));
#endif
  return EGL_NO_DISPLAY;
}

bool decide() {
  // WebKit's own switches are the user's choice.
  if (std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE") || std::getenv("WEBKIT_FORCE_COMPOSITING_MODE")) return false;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return false;
  EGLDisplay egl = egl_display_of(display);
  // The display stays initialized: WebKit draws through the same one, and terminating it would
  // end it for every user in this process.
  if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) return false;
  const char* extensions = eglQueryString(egl, EGL_EXTENSIONS);
  // eglGetProcAddress may hand back a non-null pointer even for a function the display does not
  // support, so the extension list has to name it before the pointer is called.
  if (!extensions || !std::strstr(extensions, "EGL_MESA_query_driver")) return false;
  using DriverName = const char* (*)(EGLDisplay);
  auto driver_name = reinterpret_cast<DriverName>(eglGetProcAddress("eglGetDisplayDriverName"));
  const char* name = driver_name ? driver_name(egl) : nullptr;
  if (!name || !software_gl_driver(name)) return false;
  log_line("render", std::string("pages draw on the processor: the display's OpenGL is software (") + name + ")");
  return true;
}

}  // namespace

bool pages_draw_without_gl() {
  // Runs decide() at the first call and keeps the result: a call made before GDK has its display
  // would fix the answer at false for the whole process.
  static const bool without = decide();
  return without;
}

}  // namespace kelpa::fw::gtk
