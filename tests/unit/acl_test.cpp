#include "framework/core/acl.h"

#include <gtest/gtest.h>

#include "app/manifest.h"

namespace kelpa {
namespace {

TEST(GlobMatch, WholeLabel) {
  struct Case {
    const char* pattern;
    const char* label;
    bool match;
  } cases[] = {
      {"main", "main", true},       {"main", "main2", false},     {"main", "Main", false},
      {"note-*", "note-abc", true}, {"note-*", "note-", true},    {"note-*", "note", false},
      {"note-*", "notes-1", false}, {"note-*", "xnote-1", false}, {"*", "", true},
      {"a*b*c", "aXbYc", true},     {"a*b*c", "aXbY", false},     {"drawing-*", "drawing-1-2", true},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::glob_match(c.pattern, c.label), c.match) << c.pattern << " " << c.label;
}

class ManifestGrants : public ::testing::Test {
 protected:
  fw::Acl acl{build_manifest().grants};
};

TEST_F(ManifestGrants, GrantsOneHundredThirtyOneServiceCommands) { EXPECT_EQ(acl.granted_commands(), 131u); }

TEST_F(ManifestGrants, PerWindowKind) {
  struct Case {
    const char* command;
    const char* label;
    bool allowed;
  } cases[] = {
      // A note window may create windows, minimise, focus, drag and pin itself on top...
      {"webview.create_webview_window", "note-1", true},
      {"window.minimize", "note-1", true},
      {"window.set_focus", "note-1", true},
      {"window.start_dragging", "note-1", true},
      {"window.set_always_on_top", "note-1", true},
      {"window.release_keys", "note-1", true},
      {"window.set_unsaved_work", "note-1", true},
      // ...but not read or rename files, write clipboard images or open save dialogs.
      {"fs.read_file", "note-1", false},
      {"fs.rename", "note-1", false},
      {"clipboard.write_image", "note-1", false},
      {"dialog.save", "note-1", false},
      // A drawing window may do all of these except the pick dialog.
      {"fs.read_file", "drawing-1", true},
      {"fs.rename", "drawing-1", true},
      {"clipboard.write_image", "drawing-1", true},
      {"dialog.save", "drawing-1", true},
      {"dialog.open", "drawing-1", false},
      // The capture overlay shows and hides windows, reads and writes files, saves dialogs and images...
      {"window.show", "capture", true},
      {"window.hide", "capture", true},
      {"fs.read_file", "capture", true},
      {"fs.write_file", "capture", true},
      {"dialog.save", "capture", true},
      {"clipboard.write_image", "capture", true},
      // ...but may not create windows, ask for OS information, minimise, drag or pin.
      {"webview.create_webview_window", "capture", false},
      {"window.create", "capture", false},
      {"os.platform", "capture", false},
      {"window.minimize", "capture", false},
      {"window.start_dragging", "capture", false},
      {"window.set_always_on_top", "capture", false},
      {"window.release_keys", "capture", false},
      {"window.set_unsaved_work", "capture", false},
      // Only the main window creates windows through the window service or picks files.
      {"window.create", "main", true},
      {"window.create", "note-1", false},
      {"dialog.open", "main", true},
      // The pages that hold notes' text answer an exit without asking; the capture overlay holds none.
      {"app.exit_ready", "main", true},
      {"app.exit_ready", "note-1", true},
      {"app.exit_ready", "drawing-1", true},
      {"app.exit_ready", "capture", false},
      // A label without the hyphen matches no pattern.
      {"event.listen", "note", false},
      {"event.listen", "noteX", false},
      {"event.listen", "note-1", true},
      // Never granted: the opener, shortcuts, window state, single instance, SQL close, clipboard reads.
      {"opener.open_url", "main", false},
      {"global_shortcut.register", "main", false},
      {"sql.close", "main", false},
      {"clipboard.read_text", "main", false},
      {"window.set_size", "main", false},
  };
  for (const auto& c : cases) EXPECT_EQ(acl.allowed(c.command, c.label), c.allowed) << c.command << " from " << c.label;
}

TEST_F(ManifestGrants, RefusalText) {
  EXPECT_EQ(fw::Acl::refusal_text("fs.read_file"), "Command fs.read_file not allowed by ACL");
}

TEST(Manifest, DeclaresTheFramelessMainWindow) {
  auto m = build_manifest();
  ASSERT_EQ(m.windows.size(), 1u);
  const auto& w = m.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Kelpa");
  EXPECT_EQ(w.width, 1100);
  EXPECT_EQ(w.height, 720);
  EXPECT_EQ(w.min_width, 480);
  EXPECT_EQ(w.min_height, 480);
  EXPECT_TRUE(w.transparent);
  EXPECT_FALSE(w.decorations);
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(m.identity.identifier, "com.kelpa.desktop");
  EXPECT_EQ(m.identity.version, "0.2.0");
}

}  // namespace
}  // namespace kelpa
