#pragma once
// How the web views draw: through WebKit's OpenGL compositor, or on the processor.

namespace kelpa::fw::gtk {

// True when the display's OpenGL is a software rasterizer (virtual machines, remote and headless
// sessions): compositing pages with it costs more than drawing them on the processor. A spinner
// over the notes kept every core busy and held the window's frames for up to a second, and each
// page kept about 100 MiB more. False when WebKit's own switches for this are set (they decide),
// when the display has no EGL, or when its driver does not say. Decided once, at the first call;
// needs the GDK display open.
bool pages_draw_without_gl();

}  // namespace kelpa::fw::gtk
