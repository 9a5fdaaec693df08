/*
 * Pins which URIs count as the application's own pages and what follows from that for navigation,
 * for page addresses and for script access to the clipboard. The checked functions are called
 * directly on literal URIs, with no window or set-up, so the tests are independent of each other.
 * The refused entries are mostly near misses, such as a port, a longer host name, another scheme
 * or an upper-case scheme.
 */
#include "framework/core/app_origin.h"

#include <gtest/gtest.h>

#include "framework/core/error.h"

namespace kelpa::fw {
namespace {

TEST(AppOrigin, OnlyOurOrigin) {
  struct Case {
    const char* uri;
    bool ours;
  } cases[] = {
      {"kelpa://localhost", true},
      {"kelpa://localhost/", true},
      {"kelpa://localhost/index.html?note=1", true},
      {"kelpa://localhost?x", true},
      {"kelpa://localhost#top", true},
      {"kelpa://localhost:8080/", false},
      {"kelpa://localhost.evil.com/", false},
      {"kelpa://localhostx/", false},
      {"kelpa://other/", false},
      {"KELPA://localhost/", false},
      {"https://localhost/", false},
      {"data:text/html,kelpa://localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  // The URI is streamed so that a failing row names itself; the table holds no null, which an
  // ostream could not take.
  for (const auto& c : cases) EXPECT_EQ(is_app_uri(c.uri), c.ours) << c.uri;
}

TEST(AppOrigin, NavigationStaysOnOurPages) {
  EXPECT_TRUE(navigation_allowed("kelpa://localhost/capture.html?src=x", "kelpa://localhost/index.html"));
  EXPECT_TRUE(navigation_allowed("about:blank", nullptr));
  EXPECT_TRUE(navigation_allowed("about:blank", ""));
  // A blank page is accepted only as the starting point, while the view has no address (null or
  // empty); leaving one of our pages for it is refused.
  EXPECT_FALSE(navigation_allowed("about:blank", "kelpa://localhost/index.html"));
  EXPECT_FALSE(navigation_allowed("https://example.com/", "kelpa://localhost/index.html"));
  EXPECT_FALSE(navigation_allowed("data:text/html,x", "kelpa://localhost/index.html"));
  EXPECT_FALSE(navigation_allowed("file:///etc/passwd", "kelpa://localhost/index.html"));
  EXPECT_FALSE(navigation_allowed(nullptr, "kelpa://localhost/index.html"));
}

TEST(AppOrigin, PageUris) {
  EXPECT_EQ(page_uri("index.html"), "kelpa://localhost/index.html");
  // A leading slash is not doubled, and the query survives.
  EXPECT_EQ(page_uri("/index.html?note=1"), "kelpa://localhost/index.html?note=1");
  EXPECT_EQ(page_uri("kelpa://localhost/capture.html"), "kelpa://localhost/capture.html");
  EXPECT_THROW(page_uri("https://example.com/"), CommandError);
  EXPECT_THROW(page_uri("javascript:alert(1)"), CommandError);
}

TEST(AppOrigin, ScriptClipboardOnlyForOurPages) {
  struct Case {
    const char* uri;
    bool allowed;
  } cases[] = {
      {"kelpa://localhost/index.html", true},
      {"kelpa://localhost/index.html?note=abc", true},
      {"kelpa://localhost/capture.html", true},
      {nullptr, false},  // the view shows nothing yet
      {"", false},
      {"about:blank", false},
      {"https://example.com/", false},
      {"http://localhost/", false},
      {"file:///home/user/page.html", false},
      {"data:text/html,<p>hi</p>", false},
      {"kelpa://localhost.example.com/", false},
  };
  // The table has a null row, and streaming a null char pointer is undefined, hence the substitute
  // text.
  for (const auto& c : cases) EXPECT_EQ(script_clipboard_allowed(c.uri), c.allowed) << (c.uri ? c.uri : "(null)");
}

}  // namespace
}  // namespace kelpa::fw
