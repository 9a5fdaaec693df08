// Pictures of the file scope served to the pages: only to a window that may read files, only from
// inside the scope (whatever links say), and never anything that can hold a script.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "framework/core/served_files.h"
#include "temp_home.h"

namespace kelpa::fw {
namespace {

namespace fs = std::filesystem;

// Holds a grant list and a file scope, which are separate conditions: a window needs the grant and
// the file must lie in the scope.
class ServedFiles : public ::testing::Test {
 protected:
  ServedFiles() {
    fs::create_directories(inside() / "sub");
    fs::create_directories(outside());
    std::ofstream(inside() / "frame.png", std::ios::binary) << "PNG bytes";
    std::ofstream(inside() / "page.html") << "<script>";
    std::ofstream(inside() / "drawing.svg") << "<svg/>";
    std::ofstream(outside() / "private.png", std::ios::binary) << "private";
    // The link's own name lies in the scope and ends in .png, so only following it shows that it
    // leads out.
    fs::create_symlink(outside() / "private.png", inside() / "link.png");
    // A folder with a picture's name, so the ending alone cannot get it served.
    fs::create_directories(inside() / "folder.png");
    scope_ = FileScope({inside()});
  }
  fs::path inside() const { return home_.root() / "capture-tmp"; }
  fs::path outside() const { return home_.root() / "elsewhere"; }

  // What the window `label` gets for the file `path`: its type and bytes, or "refused".
  std::string served(const std::string& label, const std::string& path) const {
    // The prefix loses its last character because the absolute path brings its own leading slash;
    // keeping both would double it.
    const std::optional<ServedAsset> asset = load_served_file(
        acl_, scope_, label, std::string(kServedFilePrefix.substr(0, kServedFilePrefix.size() - 1)) + path);
    return asset ? asset->mime + " " + asset->bytes : "refused";
  }

  testing::TempHome home_;
  // Note windows have no grant here, which the first refused case relies on.
  Acl acl_{std::vector<Grant>{{"fs", {"read_file"}, {"main", "capture-*"}}}};
  FileScope scope_;
};

// The content is not a real PNG, so the type is not found by looking at the bytes. A ".." that
// stays inside the scope is accepted.
TEST_F(ServedFiles, ServesAPictureOfTheScopeToAWindowThatMayReadFiles) {
  EXPECT_EQ(served("main", (inside() / "frame.png").string()), "image/png PNG bytes");
  EXPECT_EQ(served("capture-3", (inside() / "sub/../frame.png").string()), "image/png PNG bytes");
}

TEST_F(ServedFiles, RefusesWhatTheFileServiceWouldRefuse) {
  // Apart from the reason named, the cases use a granted window and mostly a .png name. In the
  // last one a C call would stop at the NUL and open frame.png, which exists, though the full
  // string names something else.
  const struct {
    const char* what;
    std::string label;
    std::string path;
  } cases[] = {
      {"a window without the grant", "note-1", (inside() / "frame.png").string()},
      {"a file outside the scope", "main", (outside() / "private.png").string()},
      {"a climb out of the scope", "main", (inside() / "../elsewhere/private.png").string()},
      {"a link leading out of the scope", "main", (inside() / "link.png").string()},
      {"a missing file", "main", (inside() / "gone.png").string()},
      {"a folder", "main", (inside() / "folder.png").string()},
      {"a page that could run a script", "main", (inside() / "page.html").string()},
      {"an SVG picture", "main", (inside() / "drawing.svg").string()},
      {"a NUL in the path", "main", (inside() / "frame.png").string() + std::string(1, '\0') + ".png"},
  };
  for (const auto& c : cases) EXPECT_EQ(served(c.label, c.path), "refused") << c.what;
}

// The marker counts only at the start of a path; deeper down it is an ordinary folder name of the
// app's assets.
TEST_F(ServedFiles, KnowsItsPathsFromTheAppsAssets) {
  EXPECT_TRUE(is_served_file_path("/__file/tmp/a.png"));
  EXPECT_FALSE(is_served_file_path("/index.html"));
  EXPECT_FALSE(is_served_file_path("/assets/__file/a.png"));
}

}  // namespace
}  // namespace kelpa::fw
