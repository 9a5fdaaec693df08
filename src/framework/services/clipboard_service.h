#pragma once
// The clipboard: "clipboard.write_image" puts a base64-encoded image (PNG) on the clipboard.
#include <memory>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_clipboard_service();

}  // namespace kelpa::fw
