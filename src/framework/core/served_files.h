#pragma once
// Files of the pages' file scope served on the app's own origin at "/__file/<absolute path>", so
// that the web engine reads a picture (a captured frame) itself: through the file service its
// bytes would cross the bridge as base64 for the page to decode. A window is served only what its
// file service would give it: it must hold the grant of "fs.read_file", and the file is opened
// through the scope as that service opens it.
#include <optional>
#include <string>
#include <string_view>

#include "acl.h"
#include "assets.h"
#include "scope.h"

namespace kelpa::fw {

inline constexpr std::string_view kServedFilePrefix = "/__file/";

// Whether the (decoded) URL path asks for a file of the scope.
bool is_served_file_path(std::string_view url_path);

// The picture the URL path names, for the window `label`: its bytes and type, or nothing when the
// window may not read files, the path lies outside the scope, or it names no regular picture file
// (known by its extension; never an SVG).
std::optional<ServedAsset> load_served_file(const Acl& acl, const FileScope& scope, std::string_view label,
                                            std::string_view url_path);

}  // namespace kelpa::fw
