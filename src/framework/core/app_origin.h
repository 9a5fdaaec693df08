#pragma once
// The application's own origin: pages are served from kelpa://localhost/ and only documents from
// there are given the bridge, answered, or allowed to be navigated to.
#include <string>
#include <string_view>

namespace kelpa::fw {

inline constexpr const char* kAppScheme = "kelpa";
inline constexpr const char* kAppHost = "localhost";
inline constexpr std::string_view kAppOrigin = "kelpa://localhost";
// The user-script allow list entry that matches every document of the origin.
inline constexpr const char* kAppUrlPattern = "kelpa://localhost/*";

// True for "kelpa://localhost", "kelpa://localhost/…", "kelpa://localhost?…" and "…#…"; false for
// everything else, including other hosts and a port ("kelpa://localhost:1/").
bool is_app_uri(std::string_view uri);

// The URL of a page path relative to the application ("index.html?note=1" →
// "kelpa://localhost/index.html?note=1"); throws CommandError for anything that is not one.
std::string page_uri(std::string_view page);

// Whether a web view may navigate to `target_uri`: only pages of the application, and the empty
// document a view starts with before its first page.
bool navigation_allowed(const char* target_uri, const char* current_uri);

// Whether the document at `uri` (null for a view that shows nothing yet) may read the clipboard
// from script: only our own pages, whose "Paste" menu items need it.
bool script_clipboard_allowed(const char* uri);

}  // namespace kelpa::fw
