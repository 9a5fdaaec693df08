// Rescue copies of notes' text the database refused at an exit without asking: the folders tried
// in order, the file names made from titles, the folders that refuse, the notice's mark, and the
// commands as a page sends them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/app_identifier.h"
#include "app/manifest.h"
#include "commands/dispatcher.h"
#include "data/unsaved_notes.h"
#include "fake_platform.h"
#include "framework/core/app.h"
#include "temp_home.h"

namespace kelpa {
namespace {

namespace fs = std::filesystem;
using fw::Json;

// Reads the bytes as they are. A file that cannot be opened gives "", so tests compare with the
// expected text and do not rely on an error.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Adds the two variables that TempHome leaves alone, TMPDIR and XDG_RUNTIME_DIR, so that all four
// candidate folders lie under the test's root. They are set through the same ScopedEnv and
// restored with the rest.
class UnsavedNotes : public ::testing::Test {
 protected:
  UnsavedNotes() {
    fs::create_directories(home_.root() / "tmp");
    fs::create_directories(home_.root() / "run");
    home_.env().set("TMPDIR", (home_.root() / "tmp").string());
    home_.env().set("XDG_RUNTIME_DIR", (home_.root() / "run").string());
  }
  fs::path root() const { return home_.root(); }
  // The candidate under TMPDIR carries the user's id in its name, which the other three do not,
  // and it is the third in order.
  std::string temp_folder() const {
    return (root() / "tmp" / ("com.kelpa.test-" + std::to_string(::getuid())) / "unsaved-notes").string();
  }

  testing::TempHome home_;
};

TEST_F(UnsavedNotes, FoldersComeInOrderFromTheEnvironment) {
  const std::string state = (root() / "state/com.kelpa.test/unsaved-notes").string();
  const std::string cache = (root() / "cache/com.kelpa.test/unsaved-notes").string();
  const std::string run = (root() / "run/com.kelpa.test/unsaved-notes").string();
  // Asks again at each call, so every check below sees the environment as it was just changed.
  auto texts = [] {
    std::vector<std::string> out;
    for (const auto& f : unsaved_notes_folders("com.kelpa.test")) out.push_back(f.string());
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{state, cache, temp_folder(), run}));
  // No runtime folder, or a relative one: left out.
  home_.env().set("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(texts(), (std::vector<std::string>{state, cache, temp_folder()}));
  home_.env().set("XDG_RUNTIME_DIR", "run");
  EXPECT_EQ(texts(), (std::vector<std::string>{state, cache, temp_folder()}));
  // A relative state or cache home falls back to the home folder's own.
  home_.env().set("XDG_STATE_HOME", "state");
  home_.env().set("XDG_CACHE_HOME", "");
  EXPECT_EQ(texts(),
            (std::vector<std::string>{(root() / ".local/state/com.kelpa.test/unsaved-notes").string(),
                                      (root() / ".cache/com.kelpa.test/unsaved-notes").string(), temp_folder()}));
}

TEST(UnsavedNoteNames, TitlesAreCleanedAndTheIdAlwaysNamesTheNote) {
  const std::string id = "3f2a9c1e-7b4d-4e8a-9c2b-1d5e6f7a8b9c";
  // A title and the file name it must give. Slashes and backslashes become "-", control characters
  // become spaces, and leading dots and outer spaces go. For "../../etc/passwd" that gives
  // "..-..-etc-passwd" first and then "-..-etc-passwd". When nothing is left, or the title is not
  // valid UTF-8, the id alone is the name.
  struct Case {
    std::string title, name;
  } cases[] = {
      {"Shopping list", "Shopping list (" + id + ").md"},
      {"Список покупок", "Список покупок (" + id + ").md"},
      {"../../etc/passwd", "-..-etc-passwd (" + id + ").md"},
      {"a/b\\c", "a-b-c (" + id + ").md"},
      {"..", id + ".md"},
      {".hidden", "hidden (" + id + ").md"},
      {"  padded  ", "padded (" + id + ").md"},
      {"tab\there\nnew\x7fline", "tab here new line (" + id + ").md"},
      {"", id + ".md"},
      {"   ", id + ".md"},
      {std::string("bad \xff utf-8"), id + ".md"},
      // Cut at 80 bytes on a character's edge: 40 two-byte letters fit, the 41st does not.
      {repeat("ж", 41), repeat("ж", 40) + " (" + id + ").md"},
  };
  for (const auto& c : cases) EXPECT_EQ(unsaved_note_file_name({id, c.title, "x"}), c.name) << c.title;
}

TEST(UnsavedNoteNames, OnlyPlainIdsNameAFile) {
  for (const char* id : {"n1", "3f2a9c1e-7b4d-4e8a-9c2b-1d5e6f7a8b9c", "note_2"}) EXPECT_TRUE(valid_note_id(id)) << id;
  // The id becomes part of a file name, so anything that could leave the folder or cut the name
  // short is refused: separators, dots, spaces, a NUL, letters outside ASCII and 65 characters.
  // The NUL case gives its length, because the string would otherwise stop at "n".
  for (const std::string& id : {std::string(), std::string(".."), std::string("a/b"), std::string("a b"),
                                std::string("../x"), std::string(65, 'a'), std::string("n\0x", 3), std::string("ж")}) {
    EXPECT_FALSE(valid_note_id(id)) << id;
  }
}

TEST_F(UnsavedNotes, TextsGoToTheFirstFolderPrivateAndMarkedUnseen) {
  const auto folders = unsaved_notes_folders("com.kelpa.test");
  // The second note has no title and only a line break as text. It is still saved, under its id
  // alone.
  const RescueOutcome out = rescue_unsaved_notes(folders, {{"n1", "First", "First\nbody one"}, {"n2", "", "\n"}});
  // The results stand in the order of the notes, one path for each.
  ASSERT_EQ(out.files.size(), 2u);
  EXPECT_EQ(out.files[0], folders[0] / "First (n1).md");
  EXPECT_EQ(out.files[1], folders[0] / "n2.md");
  EXPECT_EQ(read(out.files[0]), "First\nbody one");
  EXPECT_EQ(read(out.files[1]), "\n");
  EXPECT_TRUE(out.refused.empty());
  EXPECT_TRUE(out.lost.empty());
  struct stat st {};
  ASSERT_EQ(::stat(out.files[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folders[0].c_str(), &st), 0);
  // The folder is closed to other users as well, so not even the titles in the file names can be
  // listed by them.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(unseen_unsaved_notes(folders), std::vector<fs::path>{folders[0]});

  // A second rescue of the same note keeps the first copy.
  const RescueOutcome again = rescue_unsaved_notes(folders, {{"n1", "First", "First\nbody two"}});
  // The number goes between the id and the ending, and the earlier file is neither overwritten nor
  // extended.
  EXPECT_EQ(again.files[0], folders[0] / "First (n1) 2.md");
  EXPECT_EQ(read(folders[0] / "First (n1).md"), "First\nbody one");
  EXPECT_EQ(read(again.files[0]), "First\nbody two");

  // Seen: the mark goes, the files stay.
  EXPECT_TRUE(mark_unsaved_notes_seen(folders[0]));
  EXPECT_TRUE(unseen_unsaved_notes(folders).empty());
  // True only when there was a mark to remove, so a second call answers false.
  EXPECT_FALSE(mark_unsaved_notes_seen(folders[0]));
  EXPECT_TRUE(fs::exists(folders[0] / "First (n1).md"));
}

TEST_F(UnsavedNotes, AFolderThatRefusesPassesTheTextsOn) {
  // spoil prepares the first folder so that it must be refused, and reason is a part of the text
  // that the refusal has to contain.
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> spoil;
    const char* reason;
  } cases[] = {
      {"its parent is a file",
       [](const fs::path& f) {
         // Makes everything above the app's own folder and then puts a file in that folder's
         // place, so the path cannot be walked through.
         fs::create_directories(f.parent_path().parent_path());
         std::ofstream(f.parent_path()) << "x";
       },
       "Not a directory"},
      {"it is a link to another folder",
       [this](const fs::path& f) {
         // The target is an ordinary folder of this user, so only the link itself can be the cause
         // of the refusal.
         fs::create_directories(f.parent_path());
         fs::create_directories(root() / "elsewhere");
         fs::create_directory_symlink(root() / "elsewhere", f);
       },
       "is not a folder of this user's alone"},
      {"someone else owns it",
       [](const fs::path& f) {
         fs::create_directories(f);
         ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
       },
       "is not a folder of this user's alone"},
      {"others may write into it",
       [](const fs::path& f) {
         fs::create_directories(f);
         // Sets the rights explicitly, because the umask would have taken some away when the
         // folder was created.
         fs::permissions(f, fs::perms::all);
       },
       "is not a folder of this user's alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case, so that no spoiled folder carries over. It lies inside the
    // fixture's own TMPDIR, and at the end of each round its variables return to the fixture's
    // values.
    testing::TempHome home;
    home.env().set("TMPDIR", (home.root()).string());
    const auto folders = unsaved_notes_folders("com.kelpa.test");
    c.spoil(folders[0]);
    const RescueOutcome out = rescue_unsaved_notes(folders, {{"n1", "Title", "text"}});
    // The first folder refuses, so the text goes to the second in the list, the one under the
    // cache home.
    EXPECT_EQ(out.files[0], folders[1] / "Title (n1).md");
    EXPECT_EQ(read(out.files[0]), "text");
    ASSERT_EQ(out.refused.size(), 1u);
    // rfind with position 0 matches only at the very start, so this checks that the entry begins
    // with the refused folder.
    EXPECT_EQ(out.refused[0].rfind(folders[0].string() + ": ", 0), 0u) << out.refused[0];
    EXPECT_NE(out.refused[0].find(c.reason), std::string::npos) << out.refused[0];
    // Only the folder that took a text is marked for the notice, not the one that refused.
    EXPECT_EQ(unseen_unsaved_notes(folders), std::vector<fs::path>{folders[1]});
  }
}

TEST_F(UnsavedNotes, WhenNoFolderTakesATextItIsNamedLost) {
  std::vector<fs::path> folders;
  for (const char* name : {"a", "b"}) {
    // A plain file where a parent folder should be, so "unsaved-notes" cannot be created below it.
    std::ofstream(root() / name) << "a file";
    folders.push_back(root() / name / "unsaved-notes");
  }
  const RescueOutcome out = rescue_unsaved_notes(folders, {{"n1", "T", "text"}, {"n2", "U", "more"}});
  EXPECT_EQ(out.lost, (std::vector<std::string>{"n1", "n2"}));
  // Two texts met two refusing folders, yet there are two entries and not four: a folder is
  // reported once, however many texts it turned away.
  EXPECT_EQ(out.refused.size(), 2u);
  // A lost note keeps its place in files with an empty path, so the list still lines up with the
  // notes sent.
  EXPECT_TRUE(out.files[0].empty());
  EXPECT_TRUE(unseen_unsaved_notes(folders).empty());
}

// The commands, from the pages' side.
class UnsavedNotesCommands : public UnsavedNotes {
 protected:
  // Builds the application with the program's own manifest and command handler on a fake platform,
  // so that window permissions and argument checks take part in these tests.
  void SetUp() override {
    record_app_identifier(kAppIdentifier);
    auto platform = std::make_unique<fwtest::FakePlatform>();
    // The pointer is taken before the platform is moved into the application. The application owns
    // it from then on, so platform_ may be used only while app_ lives.
    platform_ = platform.get();
    fw::AppBuilder builder(build_manifest(), fw::AssetTable{});
    builder.invoke_handler(invoke_handler);
    app_ = builder.build(std::move(platform));
  }
  // Sends one command as the window named by label and pumps the loop until the reply arrives.
  // Without an answer the test fails and null is returned, so later checks on the reply fail too.
  Json call(const std::string& cmd, const Json& args = Json::object(), const std::string& label = "main") {
    Json request{{"id", 7}, {"cmd", cmd}, {"args", args}};
    std::optional<Json> reply;
    app_->handle_message(label, fw::dump_json(request), [&](std::string text) { reply = Json::parse(text); });
    EXPECT_TRUE(platform_->pump_until([&] { return reply.has_value(); })) << cmd << " was not answered";
    return reply.value_or(nullptr);
  }
  // The commands use the program's own identifier, not the "com.kelpa.test" that the direct tests
  // pass.
  fs::path state_folder() const { return root() / "state" / kAppIdentifier / "unsaved-notes"; }

  fwtest::FakePlatform* platform_ = nullptr;
  std::unique_ptr<fw::Application> app_;
};

TEST_F(UnsavedNotesCommands, RescueThenTheNoticeUntilDismissed) {
  const Json notes = Json::array({Json{{"id", "n1"}, {"title", "Plan"}, {"text", "Plan\nsteps"}}});
  // Sent from a note's window, while the notice is asked for by the main window: the mark in the
  // folder carries the news from one to the other.
  const Json saved = call("rescue_unsaved_notes", {{"notes", notes}}, "note-4");
  ASSERT_EQ(saved["ok"], true) << saved.dump();
  EXPECT_EQ(saved["value"]["files"], Json::array({(state_folder() / "Plan (n1).md").string()}));
  EXPECT_EQ(saved["value"]["lost"], Json::array());
  EXPECT_EQ(read(state_folder() / "Plan (n1).md"), "Plan\nsteps");

  const Json notice = call("unsaved_notes_notice");
  EXPECT_EQ(notice["value"]["folders"], Json::array({state_folder().string()}));
  // Only a folder of the list is dismissed.
  EXPECT_EQ(call("dismiss_unsaved_notes_notice", {{"folder", root().string()}})["error"],
            "invalid args `folder` for command `dismiss_unsaved_notes_notice`: not a folder of unsaved notes");
  // The folder must be given exactly as the notice listed it. The refused call before has not
  // touched the mark, so this one still finds it and answers true.
  EXPECT_EQ(call("dismiss_unsaved_notes_notice", {{"folder", state_folder().string()}})["value"], true);
  EXPECT_EQ(call("unsaved_notes_notice")["value"]["folders"], Json::array());
  EXPECT_TRUE(fs::exists(state_folder() / "Plan (n1).md"));
}

TEST_F(UnsavedNotesCommands, BadArgumentsWriteNothing) {
  // Arguments that are wrong one level deeper each time: no list, not a list, not objects, a bad
  // id, and a missing text. The messages name the inner key when the fault lies inside a note.
  struct Case {
    Json args;
    const char* error;
  } cases[] = {
      {Json::object(),
       "invalid args `notes` for command `rescue_unsaved_notes`: command rescue_unsaved_notes missing required key "
       "notes"},
      {{{"notes", "n1"}},
       "invalid args `notes` for command `rescue_unsaved_notes`: expected an array, found string \"n1\""},
      {{{"notes", Json::array({1})}},
       "invalid args `notes` for command `rescue_unsaved_notes`: expected objects, got integer 1"},
      {{{"notes", Json::array({Json{{"id", "../../x"}, {"title", "t"}, {"text", "x"}}})}},
       "invalid args `id` for command `rescue_unsaved_notes`: not a note id"},
      {{{"notes", Json::array({Json{{"id", "n1"}, {"title", "t"}}})}},
       "invalid args `text` for command `rescue_unsaved_notes`: command rescue_unsaved_notes missing required key "
       "text"},
  };
  for (const auto& c : cases) {
    const Json reply = call("rescue_unsaved_notes", c.args);
    EXPECT_EQ(reply["ok"], false) << c.args.dump();
    EXPECT_EQ(reply.value("error", ""), c.error) << c.args.dump();
  }
  // Not even the folder exists, so the arguments were checked in full before anything was created.
  EXPECT_FALSE(fs::exists(state_folder()));
}

TEST_F(UnsavedNotesCommands, OnlyTheWindowsThatShouldMayCall) {
  const Json notes = Json::array({Json{{"id", "n1"}, {"title", "t"}, {"text", "x"}}});
  // The arguments are valid here, so the window's label is the only reason to refuse. Rescuing is
  // open to note windows, as an earlier test shows, but not to "capture".
  EXPECT_EQ(call("rescue_unsaved_notes", {{"notes", notes}}, "capture")["error"],
            "Command rescue_unsaved_notes not allowed from window `capture`");
  // The notice and its dismissal are narrower: a note window may rescue but not ask for the
  // notice.
  EXPECT_EQ(call("unsaved_notes_notice", Json::object(), "note-1")["error"],
            "Command unsaved_notes_notice not allowed from window `note-1`");
  EXPECT_EQ(call("dismiss_unsaved_notes_notice", {{"folder", state_folder().string()}}, "drawing-1")["error"],
            "Command dismiss_unsaved_notes_notice not allowed from window `drawing-1`");
  EXPECT_FALSE(fs::exists(state_folder()));
}

TEST_F(UnsavedNotesCommands, WhenNoFolderTakesTheTextsAClearError) {
  // Blocks every candidate in turn: files stand in place of the state home, the cache home and the
  // per-user folder under TMPDIR, and the runtime folder is left out by unsetting its variable.
  std::ofstream(root() / "state") << "x";
  std::ofstream(root() / "cache") << "x";
  std::ofstream(root() / "tmp" / ("com.kelpa.desktop-" + std::to_string(::getuid()))) << "x";
  home_.env().set("XDG_RUNTIME_DIR", std::nullopt);
  const Json notes = Json::array({Json{{"id", "n1"}, {"title", "t"}, {"text", "x"}}});
  const Json reply = call("rescue_unsaved_notes", {{"notes", notes}});
  EXPECT_EQ(reply["ok"], false);
  const std::string error = reply.value("error", "");
  // Only the start is compared: the message goes on with the rest of the folder's path and the
  // reasons, and the first folder tried comes first.
  EXPECT_EQ(error.rfind("no folder took the notes' text: " + (root() / "state").string(), 0), 0u) << error;
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace kelpa
