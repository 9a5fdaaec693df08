#pragma once
// Hands links and files to the desktop's default applications: "opener.open_url" (http, https,
// mailto and tel only) and "opener.open_path".
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_opener_service();

// The scheme of a URL, lower-cased; nothing when the text does not begin with one.
std::optional<std::string> url_scheme(std::string_view url);

}  // namespace kelpa::fw
