// The export folder commands: the file-name check and its texts, the folder rule with "~" and the
// default screenshots folder, placing a staged export with and without overwrite, and the three
// questions the export dialog asks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "capture/capture_text.h"
#include "capture/export_folders.h"
#include "capture/read_file.h"
#include "capture_harness.h"

namespace kelpa {
namespace {

namespace fs = std::filesystem;
using fw::Json;

// Besides each text, the table fixes which check wins. Length comes before blankness, so 300
// spaces are too long and not empty, and NUL comes before the separator. Blank and dot names are
// judged without the white space around them, yet an accepted name keeps its leading space.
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
      {std::string("a\0b.png", 7), "export file name must not contain a NUL character: \"a\\0b.png\""},
      {std::string("a\0b", 3), "export file name must not contain a NUL character: \"a\\0b\""},
      {std::string("a\0/b", 4), "export file name must not contain a NUL character: \"a\\0/b\""},
      {"../up.png", "export file name must not contain a path separator: ../up.png"},
      {" leading space.png", std::nullopt},
      {"colon: star* ?.png", std::nullopt},
      {"...", std::nullopt},
      {"снимок.png", std::nullopt},
      {std::string(255, 'n'), std::nullopt},
      {std::string(256, 'n'), "export file name is too long: 256 bytes, at most 255"},
      {std::string(300, ' '), "export file name is too long: 300 bytes, at most 255"},
  };
  // The limit counts bytes and not characters: 255 pass and 256 do not.
  for (const auto& c : cases) {
    const auto checked = check_export_file_name(c.name);
    // error() is read only when the check failed; an accepted name compares as an empty optional.
    EXPECT_EQ(checked ? std::nullopt : std::optional(checked.error()), c.error) << "[" << c.name << "]";
  }
}

class TildeTest : public ::testing::Test {
 protected:
  kelpa::testing::TempHome home_;
};

// A backslash after the tilde works as a separator too. A tilde followed by a user name, one
// further inside the path or one after a blank is left as it is.
TEST_F(TildeTest, OnlyALeadingTildeComponentIsTheHomeFolder) {
  const fs::path h = home_.root();
  struct Case {
    std::string in;
    fs::path out;
  } cases[] = {
      {"~", h},           {"~/a/b", h / "a/b"}, {"~\\a", h / "a"},    {"~//a", h / "a"}, {"~user/a", "~user/a"},
      {"a/~/b", "a/~/b"}, {" ~/a", " ~/a"},     {"/abs/x", "/abs/x"}, {"", ""},
  };
  // An empty text stays empty and does not turn into the home folder.
  for (const auto& c : cases) EXPECT_EQ(expand_tilde(c.in), c.out) << c.in;
}

TEST_F(TildeTest, ExportFolderRule) {
  const fs::path shots = home_.root() / "Pictures" / "Screenshots";
  EXPECT_EQ(default_screenshots_dir(), shots);
  EXPECT_EQ(resolve_export_dir(std::nullopt), shots);
  // Blank text counts as no folder chosen, the same as an absent one.
  EXPECT_EQ(resolve_export_dir("  \t"), shots);
  EXPECT_EQ(resolve_export_dir("~/out"), home_.root() / "out");
  EXPECT_EQ(resolve_export_dir(" ~/out"), fs::path(" ~/out"));  // not trimmed, so not expanded

  // The Pictures folder of the user-dirs file wins.
  fs::create_directories(home_.root() / "config");
  // The stream closes at the end of the statement, so the text is on file before the next call
  // looks for it.
  std::ofstream(home_.root() / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // The same function answered differently a few lines above, so the user-dirs file has to be
  // looked up on each call and not remembered.
  EXPECT_EQ(default_screenshots_dir(), home_.root() / "Bilder" / "Screenshots");
}

// Runs the commands through requests, so the expected values are whole replies, either ok with a
// value or err with a text. The staged file, the target folder and the drawings folder all live in
// the test's own home.
class ExportCommands : public captest::CommandTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because drawings() is built from the data folder that the base
    // fixture provides.
    CommandTest::SetUp();
    fs::create_directories(drawings());
  }
  fs::path drawings() const { return data() / "drawings"; }
  fs::path out() const { return home() / "out"; }

  // Writes a file under a name that the export command accepts as staged. Staging again under the
  // same name overwrites the earlier file.
  fs::path stage(const std::string& bytes, const std::string& name = "d1.export.png") {
    std::ofstream(drawings() / name, std::ios::binary) << bytes;
    return drawings() / name;
  }
  static std::string contents(const fs::path& p) { return read_file(p); }
  // The folder is a Json and not a string so that a test can pass null, which stands for the
  // default folder.
  Json save(const fs::path& src, const Json& output_dir, const std::string& name, bool overwrite) {
    return call(
        "save_drawing_export",
        Json{{"srcPath", src.string()}, {"outputDir", output_dir}, {"fileName", name}, {"overwrite", overwrite}});
  }
  // Counts direct entries only. It throws if the folder is missing, so a count of 0 also shows
  // that the folder exists.
  static int entries(const fs::path& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
};

TEST_F(ExportCommands, PlacesTheStagedFileAndConsumesIt) {
  const fs::path src = stage("first export");
  // The reply carries the full path of the placed file, and the staged file is gone afterwards:
  // the command moves, it does not merely copy.
  EXPECT_EQ(save(src, out().string(), "pic.png", false), ok((out() / "pic.png").string()));
  EXPECT_EQ(contents(out() / "pic.png"), "first export");
  EXPECT_FALSE(fs::exists(src));

  // Taken name without overwrite: null, and both files stay as they were.
  const fs::path again = stage("second export");
  // A taken name is an answer and not an error, so the caller can ask about overwriting and send
  // the same staged file again.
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
  // Both missing levels of the folder are created, and the leading blank of the name is kept.
  EXPECT_EQ(save(stage("c"), "~/deep/er", " lead.svg", false), ok((home() / "deep/er/ lead.svg").string()));
  EXPECT_EQ(contents(home() / "deep/er/ lead.svg"), "c");
}

TEST_F(ExportCommands, FailuresNameWhatFailed) {
  const fs::path src = stage("bytes");
  // The name is judged before the folder is touched, whatever the overwrite flag says.
  EXPECT_EQ(save(src, out().string(), " ", false), err("empty export file name"));
  EXPECT_EQ(save(src, out().string(), "..", true), err("invalid export file name: .."));
  EXPECT_EQ(save(src, out().string(), "x/y.png", true),
            err("export file name must not contain a path separator: x/y.png"));
  EXPECT_FALSE(fs::exists(out())) << "a bad name creates no folder";

  // A regular file where a folder is needed makes the creation fail.
  std::ofstream(home() / "blocker") << "a file";
  Json r = save(src, (home() / "blocker").string(), "p.png", false);
  // Compared by its start only, because the system's own reason follows.
  EXPECT_EQ(r["error"].get<std::string>().rfind("mkdir " + (home() / "blocker").string() + ": ", 0), 0u) << r;

  const fs::path missing = drawings() / "missing.export.png";
  // The same missing source is worded by the step that fails: opening the source without
  // overwrite, copying to the target with it.
  EXPECT_EQ(save(missing, out().string(), "p.png", false),
            err("open " + missing.string() + ": No such file or directory"));
  EXPECT_EQ(save(missing, out().string(), "p.png", true),
            err("copy to " + (out() / "p.png").string() + ": No such file or directory"));
  // By now the folder has been created by the failed saves, but neither left a partial or
  // temporary file in it.
  EXPECT_EQ(entries(out()), 0);
  EXPECT_TRUE(fs::exists(src));
}

TEST_F(ExportCommands, TakesStagedFilesOnlyFromTheDrawingsFolder) {
  std::ofstream(home() / "precious.txt") << "keep me";
  fs::create_symlink(home() / "precious.txt", drawings() / "link.export.png");
  // The direct path, a way out through "..", a link that leads outside and the drawings folder
  // itself all get the same refusal. The path is judged by where it ends up, not by how it begins.
  for (const fs::path& src : {home() / "precious.txt", drawings() / ".." / ".." / ".." / "precious.txt",
                              drawings() / "link.export.png", drawings()}) {
    EXPECT_EQ(save(src, out().string(), "p.png", true),
              err("refusing to export a file from outside the drawings folder: " + src.string()));
  }
  // A save that went through would have consumed the source, so its survival is checked as well.
  EXPECT_EQ(contents(home() / "precious.txt"), "keep me");
  EXPECT_FALSE(fs::exists(out() / "p.png"));
}

// These sources do lie in or below the drawings folder, so they get a different text from the
// outside ones. A staged export is a regular file directly in that folder, with an id before the
// ending ".export.png" in lower case.
TEST_F(ExportCommands, TakesOnlyStagedExportFiles) {
  // The drawings folder's other files, which a copy would consume.
  fs::create_directories(drawings() / "thumbs-v3");
  fs::create_directories(drawings() / "drafts");
  fs::create_directories(drawings() / ".trash");
  std::ofstream(drawings() / "d1.png") << "backdrop";
  std::ofstream(drawings() / "thumbs-v3" / "d1.export.png") << "thumbnail";
  std::ofstream(drawings() / "drafts" / "d1.json") << "draft";
  std::ofstream(drawings() / ".trash" / "d1.export.png") << "quarantined";
  std::ofstream(drawings() / ".export.png") << "no id";
  std::ofstream(drawings() / "d1.export.PNG") << "other case";
  // The link has a staged name but leads to a backdrop, and what it points to decides.
  fs::create_symlink(drawings() / "d1.png", drawings() / "d2.export.png");
  fs::create_directories(drawings() / "d3.export.png");
  // Opening a pipe for reading waits for a writer, so the kind of file must be known before it is
  // opened; otherwise the test would hang here.
  ASSERT_EQ(::mkfifo((drawings() / "d4.export.png").c_str(), 0600), 0);
  struct Case {
    const char* what;
    fs::path src;
  } cases[] = {
      {"a backdrop", drawings() / "d1.png"},
      {"a thumbnail named like a staged file", drawings() / "thumbs-v3" / "d1.export.png"},
      {"a draft", drawings() / "drafts" / "d1.json"},
      {"a quarantined copy", drawings() / ".trash" / "d1.export.png"},
      {"a name without an id", drawings() / ".export.png"},
      {"another ending", drawings() / "d1.export.PNG"},
      {"a link to a backdrop", drawings() / "d2.export.png"},
      {"a folder", drawings() / "d3.export.png"},
      {"a pipe, which would block the reader", drawings() / "d4.export.png"},
  };
  for (const auto& c : cases) {
    // Both settings are tried because they lead to different ways of placing the file, and the
    // source check must precede either.
    for (bool overwrite : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (overwrite ? ", overwrite" : ""));
      EXPECT_EQ(save(c.src, out().string(), "p.png", overwrite),
                err("refusing to export a file that is not a staged export: " + c.src.string()));
    }
  }
  // Every regular file that was offered still has its own bytes, since a successful export would
  // have removed it.
  EXPECT_EQ(contents(drawings() / "d1.png"), "backdrop");
  EXPECT_EQ(contents(drawings() / "thumbs-v3" / "d1.export.png"), "thumbnail");
  EXPECT_EQ(contents(drawings() / "drafts" / "d1.json"), "draft");
  EXPECT_EQ(contents(drawings() / ".trash" / "d1.export.png"), "quarantined");
  EXPECT_TRUE(fs::is_symlink(drawings() / "d2.export.png"));
  EXPECT_FALSE(fs::exists(out())) << "nothing is created for a refused source";

  // The same folder reached through a link still holds staged files.
  fs::create_directory_symlink(drawings(), home() / "drawings-alias");
  const fs::path staged = stage("via alias", "d5.export.png");
  // The folder is compared by what it really is, so a different spelling of its path is accepted.
  EXPECT_EQ(save(home() / "drawings-alias" / "d5.export.png", out().string(), "alias.png", false),
            ok((out() / "alias.png").string()));
  EXPECT_FALSE(fs::exists(staged));
}

TEST_F(ExportCommands, RefusesATargetThatIsTheStagedFileItself) {
  const fs::path src = stage("the only copy");
  fs::create_directory_symlink(drawings(), home() / "drawings-alias");
  // The second round names the same folder through a link, so comparing the path texts would not
  // notice that source and target are one file.
  for (const fs::path& folder : {drawings(), home() / "drawings-alias"}) {
    SCOPED_TRACE(folder.string());
    // An overwriting export ends by removing the staged file, which here would be the only copy of
    // the result.
    EXPECT_EQ(save(src, folder.string(), "d1.export.png", true),
              err("refusing to export a staged file onto itself: " + (folder / "d1.export.png").string()));
    EXPECT_EQ(contents(src), "the only copy");
    // Without overwrite the name is taken: null, and the file stays.
    EXPECT_EQ(save(src, folder.string(), "d1.export.png", false), ok(nullptr));
    EXPECT_EQ(contents(src), "the only copy");
  }
  // Four attempts later the folder still holds just the staged file.
  EXPECT_EQ(entries(drawings()), 1) << "no temporary file is left beside it";
}

TEST_F(ExportCommands, PathsWithANulOrARelativeFolderAreRefusedWhole) {
  const fs::path src = stage("bytes");
  // Eleven characters, counted by hand because the literal starts with a NUL. Cut there, the path
  // would name the valid staged file.
  const std::string cut_src = src.string() + std::string("\0/../d1.png", 11);
  // Cut at the NUL, this would be an ordinary absolute folder that could be created.
  const std::string cut_dir = (home() / "cut").string() + std::string("\0tail", 5);
  // A relative folder would depend on the working directory of the process.
  const std::string relative = "kelpa-relative-export-folder";
  struct Case {
    const char* what;
    std::string src;
    Json output_dir;
    std::string error;
  } cases[] = {
      {"a NUL in the source", cut_src, out().string(),
       "save_drawing_export refuses a path with a NUL character: " + quote_literal(cut_src)},
      {"a NUL in the folder", src.string(), cut_dir,
       "save_drawing_export refuses a path with a NUL character: " + quote_literal(cut_dir)},
      {"a relative folder", src.string(), relative, "save_drawing_export needs an absolute output folder: " + relative},
      {"a tilde after a blank", src.string(), " ~/x", "save_drawing_export needs an absolute output folder:  ~/x"},
  };
  // The tilde after a blank is not expanded, so that folder is relative and refused as such.
  // Quoted paths show the NUL as an escape.
  for (const auto& c : cases) {
    for (bool overwrite : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (overwrite ? ", overwrite" : ""));
      EXPECT_EQ(
          call("save_drawing_export",
               Json{{"srcPath", c.src}, {"outputDir", c.output_dir}, {"fileName", "p.png"}, {"overwrite", overwrite}}),
          err(c.error));
    }
  }
  EXPECT_EQ(contents(src), "bytes");
  EXPECT_FALSE(fs::exists(home() / "cut"));
  // Relative to the working directory of the test, which is where a folder would appear if the
  // refusal came too late.
  EXPECT_FALSE(fs::exists(relative));
  EXPECT_FALSE(fs::exists(" ~"));
}

TEST_F(ExportCommands, QuestionsAboutPathsWithANulAnswerAsForMissingFiles) {
  fs::create_directories(out());
  std::ofstream(out() / "file.png") << "x";
  // Cut at the NUL, each of these names an existing file or folder.
  const std::string cut_file = (out() / "file.png").string() + std::string("\0", 1);
  const std::string cut_out = out().string() + std::string("\0/elsewhere", 11);
  // A question gets a plain no instead of the error that the save command gives for such a path.
  EXPECT_EQ(call("screenshot_export_exists", Json{{"outputDir", cut_file}, {"fileName", "file.png"}}), ok(false));
  EXPECT_EQ(call("export_dir_matches", Json{{"outputDir", out().string()}, {"dir", cut_out}}), ok(false));
  // The last folder is passed over and the export folder is the default one. As that does not
  // exist yet, the answer climbs to the home folder.
  EXPECT_EQ(
      call("export_dialog_default_path", Json{{"outputDir", nullptr}, {"lastDir", cut_out}, {"fileName", "a.png"}}),
      ok((home() / "a.png").string()));
}

// Names and paths longer than any file system takes are answered before any work, whatever their
// size; those within the limits are used as before.
TEST_F(ExportCommands, TextsBeyondTheFileSystemsLimitsAreAnsweredBeforeAnyWork) {
  const fs::path src = stage("staged");
  // A megabyte fits a request; eight do not and are refused before the command reads them.
  const std::string huge_name(1u << 20, 'n');
  // 8388608 characters exceed the 4194304 bytes a request may have, while the megabyte above fits
  // and reaches the command's own check.
  const std::string oversized_name(8u << 20, 'n');
  // 251 + 4 = 255 bytes, the longest name allowed, so that the "x" appended in the table makes it
  // one too long.
  const std::string longest_name = std::string(251, 'n') + ".png";
  std::string deep = out().string();
  while (deep.size() <= kMaxPathBytes + 10) deep += "/d";  // many components past the limit
  // The first component alone is over the limit, so climbing towards the parent never reaches a
  // usable folder and has to stop there.
  std::string relative_deep = std::string(kMaxPathBytes + 1, 'r') + "/sub";
  struct Case {
    const char* name;
    std::string cmd;
    Json args;
    Json answer;
  } cases[] = {
      {"a name of megabytes", "save_drawing_export",
       Json{{"srcPath", src.string()}, {"outputDir", out().string()}, {"fileName", huge_name}, {"overwrite", true}},
       err("export file name is too long: 1048576 bytes, at most 255")},
      {"a name past the request's size", "save_drawing_export",
       Json{
           {"srcPath", src.string()}, {"outputDir", out().string()}, {"fileName", oversized_name}, {"overwrite", true}},
       err("request too large: command save_drawing_export takes at most 4194304 bytes")},
      {"a name one byte too long", "save_drawing_export",
       Json{{"srcPath", src.string()},
            {"outputDir", out().string()},
            {"fileName", longest_name + "x"},
            {"overwrite", true}},
       err("export file name is too long: 256 bytes, at most 255")},
      {"an output folder past the limit", "save_drawing_export",
       Json{{"srcPath", src.string()}, {"outputDir", deep}, {"fileName", "p.png"}, {"overwrite", true}},
       err("export folder path is too long: " + std::to_string(deep.size()) + " bytes, at most 4095")},
      {"a staged file path past the limit", "save_drawing_export",
       Json{{"srcPath", drawings().string() + "/" + std::string(kMaxPathBytes, 's')},
            {"outputDir", out().string()},
            {"fileName", "p.png"},
            {"overwrite", true}},
       err("staged file path is too long: " + std::to_string(drawings().string().size() + 1 + kMaxPathBytes) +
           " bytes, at most 4095")},
      {"exists, a name of megabytes", "screenshot_export_exists",
       Json{{"outputDir", out().string()}, {"fileName", huge_name}}, ok(false)},
      {"exists, a folder past the limit", "screenshot_export_exists", Json{{"outputDir", deep}, {"fileName", "p.png"}},
       ok(false)},
      {"dialog, a folder past the limit walks up to its nearest folder", "export_dialog_default_path",
       Json{{"outputDir", deep}, {"lastDir", deep}, {"fileName", "p.png"}}, ok((home() / "p.png").string())},
      {"dialog, a relative folder past the limit stops at its topmost component", "export_dialog_default_path",
       Json{{"outputDir", relative_deep}, {"lastDir", nullptr}, {"fileName", "p.png"}},
       ok(std::string(kMaxPathBytes + 1, 'r') + "/p.png")},
      {"folders past the limit compare by their text", "export_dir_matches",
       Json{{"outputDir", deep}, {"dir", deep + "/"}}, ok(true)},
  };
  // For the long absolute folder the climb goes past `out` as well, because it was never created,
  // and ends at the home folder. The pair compared by text differs only in a trailing slash, which
  // does not count.
  for (const auto& c : cases) EXPECT_EQ(call(c.cmd, c.args), c.answer) << c.name;
  EXPECT_FALSE(fs::exists(out())) << "nothing is created";
  // None of the refused saves consumed the staged file.
  EXPECT_EQ(contents(src), "staged");
}

// The copy and its flush to the disk run on the worker pool: the request is answered after the
// dispatch returns, not inside it on the main thread.
TEST_F(ExportCommands, TheCopyRunsOffTheMainThread) {
  const fs::path src = stage("bytes");
  const Json request{
      {"id", 1},
      {"cmd", "save_drawing_export"},
      {"args",
       {{"srcPath", src.string()}, {"outputDir", out().string()}, {"fileName", "p.png"}, {"overwrite", false}}}};
  // Filled by the callback below through a reference, so it has to outlive the wait for the
  // answer.
  std::optional<Json> reply;
  // The message is handed to the application directly, so that the state right after the dispatch
  // can be looked at before anything is pumped.
  app_->handle_message("main", fw::dump_json(request), [&](std::string text) { reply = Json::parse(text); });
  // A handler doing the copy inside the dispatch would already have filled the reply.
  EXPECT_FALSE(reply.has_value());
  // An assertion, because the next line reads the reply and must not do so if none came.
  ASSERT_TRUE(platform_->pump_until([&] { return reply.has_value(); }));
  EXPECT_EQ((*reply)["value"], (out() / "p.png").string());
}

TEST_F(ExportCommands, ExistsOnlyForFiles) {
  fs::create_directories(out() / "folder.png");
  std::ofstream(out() / "file.png") << "x";
  // A link to a regular file counts as a file, while the folder with an image-like name does not.
  fs::create_symlink(out() / "file.png", out() / "link.png");
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {{"file.png", true}, {"link.png", true}, {"folder.png", false},     {"none.png", false},
               {"", false},        {"..", false},      {"../out/file.png", false}};
  // The last name would lead back to an existing file, but it contains separators and so fails the
  // name check first.
  for (const auto& c : cases) {
    EXPECT_EQ(call("screenshot_export_exists", Json{{"outputDir", out().string()}, {"fileName", c.name}}), ok(c.exists))
        << c.name;
  }
}

// Existing folders match when they are the same folder on disk, whatever they are called. Missing
// ones are compared as text, with doubled slashes, "." and a trailing slash evened out. An
// absolute and a relative path do not match even when they read alike.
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
  // The first two rows pass null and an empty text, and both stand for the default screenshots
  // folder.
  for (const auto& c : cases) {
    EXPECT_EQ(call("export_dir_matches", Json{{"outputDir", c.output_dir}, {"dir", c.dir}}), ok(c.same))
        << c.output_dir << " vs " << c.dir;
  }
}

// The folder offered is the last one used if it still exists, otherwise the export folder,
// otherwise that folder's nearest existing parent.
TEST_F(ExportCommands, DialogDefaultPath) {
  fs::create_directories(out());
  // Folders are passed as Json so that either can be null.
  auto ask = [&](const Json& output_dir, const Json& last_dir, const std::string& name) {
    return call("export_dialog_default_path",
                Json{{"outputDir", output_dir}, {"lastDir", last_dir}, {"fileName", name}});
  };
  EXPECT_EQ(ask(nullptr, out().string(), "a.png"), ok((out() / "a.png").string()));
  EXPECT_EQ(ask(nullptr, "~/out", "a.png"), ok((out() / "a.png").string()));
  // A last folder that is gone, or blank, falls back to the export folder...
  EXPECT_EQ(ask(out().string(), (home() / "deleted").string(), "a.png"), ok((out() / "a.png").string()));
  // Blank is treated like absent here too and is not taken as a folder name.
  EXPECT_EQ(ask(out().string(), "  ", "a.png"), ok((out() / "a.png").string()));
  // ...and an export folder that does not exist yet to its nearest existing parent.
  EXPECT_EQ(ask(nullptr, nullptr, "a.png"), ok((home() / "a.png").string()));
  // With Pictures in place, the climb from the default folder stops one level earlier than in the
  // question before.
  fs::create_directories(home() / "Pictures");
  EXPECT_EQ(ask(nullptr, nullptr, "a.png"), ok((home() / "Pictures" / "a.png").string()));
  // Three missing levels are climbed before the existing `out` is found.
  EXPECT_EQ(ask((out() / "x/y/z").string(), nullptr, "a.png"), ok((out() / "a.png").string()));
  // A name that fails the check is answered alone.
  EXPECT_EQ(ask(nullptr, out().string(), "."), ok("."));
  // No folder is put in front, so a name with a separator cannot turn into a path below the last
  // folder.
  EXPECT_EQ(ask(nullptr, out().string(), "a/b"), ok("a/b"));
  EXPECT_FALSE(fs::exists(home() / "Pictures" / "Screenshots")) << "nothing is created";
}

}  // namespace
}  // namespace kelpa
