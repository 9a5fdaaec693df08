#pragma once
// The X11 capture layer: monitors from the X server's RandR monitor list, pixels through
// XGetImage on the root window. Each listing opens its own connection to the display named by
// DISPLAY, so it may run on any thread beside the toolkit's own connection.
#include <memory>

#include "capture/capture_layer.h"

namespace kelpa {

std::shared_ptr<CaptureLayer> make_x11_capture_layer();

}  // namespace kelpa
