#pragma once
// The application's identity: "app.name", "app.version", "app.identifier", "app.bundle_type",
// "app.supports_multiple_windows" and "app.framework_version".
#include <memory>

#include "framework/core/app.h"

namespace kelpa::fw {

// The version of this framework, as pages see it.
inline constexpr const char* kFrameworkVersion = "1.0.0";

std::unique_ptr<Service> make_app_service();

}  // namespace kelpa::fw
