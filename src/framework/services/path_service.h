#pragma once
// Path text operations and the application's well-known folders: "path.resolve_directory",
// "path.join", "path.normalize", "path.resolve", "path.dirname", "path.basename",
// "path.extname" and "path.is_absolute" (POSIX rules).
#include <memory>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_path_service();

}  // namespace kelpa::fw
