#pragma once
// Names of the OpenGL drivers a display may have, as Mesa's EGL reports them.
#include <string_view>

namespace kelpa::fw {

// Whether the EGL driver named `name` (Mesa's eglGetDisplayDriverName) draws on the processor:
// "swrast" (llvmpipe or softpipe, as on a virtual or headless display) and "kms_swrast" (the same
// behind a kernel mode-setting device without 3D).
bool software_gl_driver(std::string_view name);

}  // namespace kelpa::fw
