#pragma once
#include "framework/core/manifest.h"

namespace kelpa {

inline constexpr const char* kAppIdentifier = "com.kelpa.desktop";

// The compiled-in configuration: identity, the main window, the grants of the framework's services
// per window-label pattern, and the folders the file service may touch. `window_icon_png` is filled
// by start-up from the embedded icons.
fw::Manifest build_manifest();

}  // namespace kelpa
