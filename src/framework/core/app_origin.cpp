/*
 * Decides by plain text comparison whether a URI lies in the application's origin; navigation,
 * script clipboard access and the building of page URLs all rest on that one test.
 */
#include "app_origin.h"

#include <cstring>

#include "framework/core/error.h"

namespace kelpa::fw {

bool is_app_uri(std::string_view uri) {
  if (uri.substr(0, kAppOrigin.size()) != kAppOrigin) return false;
  if (uri.size() == kAppOrigin.size()) return true;
  char next = uri[kAppOrigin.size()];
  // A longer host such as `localhosts` shares the prefix, but its next character is 's', so it is
  // refused.
  return next == '/' || next == '?' || next == '#';
}

std::string page_uri(std::string_view page) {
  if (is_app_uri(page)) return std::string(page);
  // A page path never carries a scheme of its own.
  auto scheme_end = page.find(':');
  // Only a colon before the first '/', '?' or '#' marks a scheme: `index.html?t=1:2` passes, since
  // its '?' is at 10 and its colon at 14.
  if (scheme_end != std::string_view::npos && scheme_end < page.find_first_of("/?#")) {
    throw CommandError("a window can only show a page of the application, not " + std::string(page));
  }
  while (!page.empty() && page.front() == '/') page.remove_prefix(1);
  std::string uri(kAppOrigin);
  uri += '/';
  uri += page;
  return uri;
}

bool navigation_allowed(const char* target_uri, const char* current_uri) {
  if (!target_uri) return false;
  if (is_app_uri(target_uri)) return true;
  // The empty document a view starts with, before its first page.
  return std::strcmp(target_uri, "about:blank") == 0 && (!current_uri || !*current_uri);
}

bool script_clipboard_allowed(const char* uri) { return uri != nullptr && is_app_uri(uri); }

}  // namespace kelpa::fw
