// The export folder commands: the file-name check and its texts, the folder rule with "~" and the
// default screenshots folder, placing a staged export with and without overwrite, and the three
// questions the export dialog asks.
#include <gtest/gtest.h>

#include <fstream>

#include "capture/export_folders.h"
#include "capture/safe_write.h"
#include "capture_harness.h"

namespace kelpa {
namespace {

namespace fs = std::filesystem;
using fw::Json;

TEST(ExportFileName, ChecksAndTheirTexts) {
  struct Case {
    std::string name;
    std::optional<std::string> error;
  } cases[] = {
      {"", "empty export file name"},
      {"   ", "empty export file name"},
      {"\t\n", "empty export file name"},
      {"\u3000\u00a0", "empty export file name"},  // Unicode white space counts as blank
      {".", "invalid export file name: ."},
      {" .. ", "invalid export file name:  .. "},
      {"a/b.png", "export file name must not contain a path separator: a/b.png"},
      {"a\\b.png", "export file name must not contain a path separator: a\\b.png"},
      {std::string("a\0b.png", 7), "export file name must not contain a path separator: " + std::string("a\0b.png", 7)},
      {"../up.png", "export file name must not contain a path separator: ../up.png"},
      {" leading space.png", std::nullopt},
      {"colon: star* ?.png", std::nullopt},
      {"...", std::nullopt},
      {"снимок.png", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(export_file_name_error(c.name), c.error) << "[" << c.name << "]";
}

class TildeTest : public ::testing::Test {
 protected:
  kelpa::testing::TempHome home_;
};

TEST_F(TildeTest, OnlyALeadingTildeComponentIsTheHomeFolder) {
  const fs::path h = home_.root();
  struct Case {
    std::string in;
    fs::path out;
  } cases[] = {
      {"~", h}, {"~/a/b", h / "a/b"}, {"~\\a", h / "a"}, {"~//a", h / "a"},
      {"~user/a", "~user/a"}, {"a/~/b", "a/~/b"}, {" ~/a", " ~/a"}, {"/abs/x", "/abs/x"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(expand_tilde(c.in), c.out) << c.in;
}

TEST_F(TildeTest, ExportFolderRule) {
  const fs::path shots = home_.root() / "Pictures" / "Screenshots";
  EXPECT_EQ(default_screenshots_dir(), shots);
  EXPECT_EQ(resolve_export_dir(std::nullopt), shots);
  EXPECT_EQ(resolve_export_dir("  \t"), shots);
  EXPECT_EQ(resolve_export_dir("~/out"), home_.root() / "out");
  EXPECT_EQ(resolve_export_dir(" ~/out"), fs::path(" ~/out"));  // not trimmed, so not expanded

  // The Pictures folder of the user-dirs file wins.
  fs::create_directories(home_.root() / "config");
  std::ofstream(home_.root() / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(default_screenshots_dir(), home_.root() / "Bilder" / "Screenshots");
}

class ExportCommands : public captest::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    fs::create_directories(drawings());
  }
  fs::path drawings() const { return data() / "drawings"; }
  fs::path out() const { return home() / "out"; }

  fs::path stage(const std::string& bytes, const std::string& name = "d1.export.png") {
    std::ofstream(drawings() / name, std::ios::binary) << bytes;
    return drawings() / name;
  }
  static std::string contents(const fs::path& p) { return read_file(p); }
  Json save(const fs::path& src, const Json& output_dir, const std::string& name, bool overwrite) {
    return call("save_drawing_export",
                Json{{"srcPath", src.string()}, {"outputDir", output_dir}, {"fileName", name}, {"overwrite", overwrite}});
  }
  static int entries(const fs::path& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
};

TEST_F(ExportCommands, PlacesTheStagedFileAndConsumesIt) {
  const fs::path src = stage("first export");
  EXPECT_EQ(save(src, out().string(), "pic.png", false), ok((out() / "pic.png").string()));
  EXPECT_EQ(contents(out() / "pic.png"), "first export");
  EXPECT_FALSE(fs::exists(src));

  // Taken name without overwrite: null, and both files stay as they were.
  const fs::path again = stage("second export");
  EXPECT_EQ(save(again, out().string(), "pic.png", false), ok(nullptr));
  EXPECT_EQ(contents(out() / "pic.png"), "first export");
  EXPECT_EQ(contents(again), "second export");

  // With overwrite the file is replaced whole and the staged file goes.
  EXPECT_EQ(save(again, out().string(), "pic.png", true), ok((out() / "pic.png").string()));
  EXPECT_EQ(contents(out() / "pic.png"), "second export");
  EXPECT_FALSE(fs::exists(again));
  EXPECT_EQ(entries(out()), 1) << "no temporary file is left in the export folder";
}

TEST_F(ExportCommands, FolderRuleAndNamesAsGiven) {
  const fs::path shots = home() / "Pictures" / "Screenshots";
  EXPECT_EQ(save(stage("a"), nullptr, "one.png", false), ok((shots / "one.png").string()));
  EXPECT_EQ(save(stage("b"), "   ", "two.png", false), ok((shots / "two.png").string()));
  EXPECT_EQ(save(stage("c"), "~/deep/er", " lead.svg", false), ok((home() / "deep/er/ lead.svg").string()));
  EXPECT_EQ(contents(home() / "deep/er/ lead.svg"), "c");
}

TEST_F(ExportCommands, FailuresNameWhatFailed) {
  const fs::path src = stage("bytes");
  EXPECT_EQ(save(src, out().string(), " ", false), err("empty export file name"));
  EXPECT_EQ(save(src, out().string(), "..", true), err("invalid export file name: .."));
  EXPECT_EQ(save(src, out().string(), "x/y.png", true), err("export file name must not contain a path separator: x/y.png"));
  EXPECT_FALSE(fs::exists(out())) << "a bad name creates no folder";

  std::ofstream(home() / "blocker") << "a file";
  Json r = save(src, (home() / "blocker").string(), "p.png", false);
  EXPECT_EQ(r["error"].get<std::string>().rfind("mkdir " + (home() / "blocker").string() + ": ", 0), 0u) << r;

  const fs::path missing = drawings() / "missing.export.png";
  EXPECT_EQ(save(missing, out().string(), "p.png", false),
            err("open " + missing.string() + ": No such file or directory"));
  EXPECT_EQ(save(missing, out().string(), "p.png", true),
            err("copy to " + (out() / "p.png").string() + ": No such file or directory"));
  EXPECT_EQ(entries(out()), 0);
  EXPECT_TRUE(fs::exists(src));
}

TEST_F(ExportCommands, TakesStagedFilesOnlyFromTheDrawingsFolder) {
  std::ofstream(home() / "precious.txt") << "keep me";
  fs::create_symlink(home() / "precious.txt", drawings() / "link.export.png");
  for (const fs::path& src : {home() / "precious.txt", drawings() / ".." / ".." / ".." / "precious.txt",
                              drawings() / "link.export.png", drawings()}) {
    EXPECT_EQ(save(src, out().string(), "p.png", true),
              err("refusing to export a file from outside the drawings folder: " + src.string()));
  }
  EXPECT_EQ(contents(home() / "precious.txt"), "keep me");
  EXPECT_FALSE(fs::exists(out() / "p.png"));
}

TEST_F(ExportCommands, ExistsOnlyForFiles) {
  fs::create_directories(out() / "folder.png");
  std::ofstream(out() / "file.png") << "x";
  fs::create_symlink(out() / "file.png", out() / "link.png");
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {{"file.png", true}, {"link.png", true}, {"folder.png", false}, {"none.png", false},
               {"", false}, {"..", false}, {"../out/file.png", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(call("screenshot_export_exists", Json{{"outputDir", out().string()}, {"fileName", c.name}}), ok(c.exists))
        << c.name;
  }
}

TEST_F(ExportCommands, DirMatchesBySameFolder) {
  fs::create_directories(out() / "real");
  fs::create_symlink(out() / "real", out() / "alias");
  const std::string shots = (home() / "Pictures" / "Screenshots").string();
  struct Case {
    Json output_dir;
    std::string dir;
    bool same;
  } cases[] = {
      {nullptr, shots, true},  // the default folder, though it does not exist yet
      {"", shots + "/", true},
      {(out() / "real").string(), (out() / "alias").string(), true},  // one folder, two names
      {"~/out/real", (out() / "real/./").string(), true},
      {"/missing/a", "/missing//a/.", true},
      {"/missing/a", "/missing/b", false},
      {"/missing/a", "missing/a", false},
      {(out() / "real").string(), (out() / "Real").string(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call("export_dir_matches", Json{{"outputDir", c.output_dir}, {"dir", c.dir}}), ok(c.same))
        << c.output_dir << " vs " << c.dir;
  }
}

TEST_F(ExportCommands, DialogDefaultPath) {
  fs::create_directories(out());
  auto ask = [&](const Json& output_dir, const Json& last_dir, const std::string& name) {
    return call("export_dialog_default_path", Json{{"outputDir", output_dir}, {"lastDir", last_dir}, {"fileName", name}});
  };
  EXPECT_EQ(ask(nullptr, out().string(), "a.png"), ok((out() / "a.png").string()));
  EXPECT_EQ(ask(nullptr, "~/out", "a.png"), ok((out() / "a.png").string()));
  // A last folder that is gone, or blank, falls back to the export folder...
  EXPECT_EQ(ask(out().string(), (home() / "deleted").string(), "a.png"), ok((out() / "a.png").string()));
  EXPECT_EQ(ask(out().string(), "  ", "a.png"), ok((out() / "a.png").string()));
  // ...and an export folder that does not exist yet to its nearest existing parent.
  EXPECT_EQ(ask(nullptr, nullptr, "a.png"), ok((home() / "a.png").string()));
  fs::create_directories(home() / "Pictures");
  EXPECT_EQ(ask(nullptr, nullptr, "a.png"), ok((home() / "Pictures" / "a.png").string()));
  EXPECT_EQ(ask((out() / "x/y/z").string(), nullptr, "a.png"), ok((out() / "a.png").string()));
  // A name that fails the check is answered alone.
  EXPECT_EQ(ask(nullptr, out().string(), "."), ok("."));
  EXPECT_EQ(ask(nullptr, out().string(), "a/b"), ok("a/b"));
  EXPECT_FALSE(fs::exists(home() / "Pictures" / "Screenshots")) << "nothing is created";
}

}  // namespace
}  // namespace kelpa
