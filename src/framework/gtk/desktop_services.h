#pragma once
// The desktop facilities the platform offers the framework's services.
#include <memory>

#include "framework/core/platform.h"

namespace kelpa::fw::gtk {

class DesktopPlatform;

std::unique_ptr<Tray> make_tray();                                 // AppIndicator (StatusNotifierItem)
std::unique_ptr<Clipboard> make_clipboard();                       // the CLIPBOARD selection
std::unique_ptr<Dialogs> make_dialogs(DesktopPlatform& platform);  // native file choosers
std::unique_ptr<Opener> make_opener();                             // the desktop's default programs

}  // namespace kelpa::fw::gtk
