#pragma once
// File dialogs: "dialog.open" picks files or folders, "dialog.save" picks a file to save to. Both
// start on the main thread and answer when the user closes the dialog: null when cancelled.
#include <memory>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_dialog_service();

}  // namespace kelpa::fw
