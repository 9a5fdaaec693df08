// Path text operations (answers checked against Node's path.posix) and the application's
// well-known folders, through the real routing.
#include <unistd.h>

#include <fstream>

#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

// Sends the path.* commands through the harness and compares the returned text or the whole error
// message. Text operations run from a table in which each PathCase is one request and its answer.
// The folder tests take their expected paths from env_, the environment the application reads its
// folders from. Those folders are fixed when the application is built, so a test that changes
// their configuration must do it before it constructs a harness of its own.
struct PathCase {
  std::string command;
  Json args;
  std::string expected;
};

class PathServiceTest : public ServiceTest {};

TEST_F(PathServiceTest, TextOperationsFollowPosixRules) {
  // Join and resolve differ on a later absolute part: join treats it as one more segment ("a",
  // "/b" gives "a/b"), while resolve starts again from it and drops the closing slash ("/a",
  // "/b/", "c/" gives "/b/c"). Dirname cuts the text without normalizing, so "/a//b" gives "/a/".
  // Basename keeps the name when ext equals all of it after a folder ("/a/b.png" with "b.png"),
  // yet ".js" with ".js" gives an empty text. A leading dot starts no extension: ".bashrc" has
  // none, but "..a" has ".a".
  const std::vector<PathCase> cases = {
      {"path.normalize", {{"path", ""}}, "."},
      {"path.normalize", {{"path", "/"}}, "/"},
      {"path.normalize", {{"path", "//a//b/"}}, "/a/b/"},
      {"path.normalize", {{"path", "a/./b/../c"}}, "a/c"},
      {"path.normalize", {{"path", "a/.."}}, "."},
      {"path.normalize", {{"path", "a/../"}}, "./"},
      {"path.normalize", {{"path", "../../a/b"}}, "../../a/b"},
      {"path.normalize", {{"path", "/../a"}}, "/a"},
      {"path.join", {{"paths", Json::array()}}, "."},
      {"path.join", {{"paths", {"", ""}}}, "."},
      {"path.join", {{"paths", {"/a", "b", "../c", "d/"}}}, "/a/c/d/"},
      {"path.join", {{"paths", {"a", "/b"}}}, "a/b"},
      {"path.join", {{"paths", {"a", "..", ".."}}}, ".."},
      {"path.resolve", {{"paths", {"/a/b", "c", "../d"}}}, "/a/b/d"},
      {"path.resolve", {{"paths", {"/a", "/b/", "c/"}}}, "/b/c"},
      {"path.resolve", {{"paths", {"/", "..", ".."}}}, "/"},
      {"path.dirname", {{"path", ""}}, "."},
      {"path.dirname", {{"path", "a"}}, "."},
      {"path.dirname", {{"path", "/"}}, "/"},
      {"path.dirname", {{"path", "/a"}}, "/"},
      {"path.dirname", {{"path", "/a/b/"}}, "/a"},
      {"path.dirname", {{"path", "/a//b"}}, "/a/"},
      {"path.dirname", {{"path", "//a"}}, "//"},
      {"path.basename", {{"path", "/a/b.png"}}, "b.png"},
      {"path.basename", {{"path", "/a/b.png/"}}, "b.png"},
      {"path.basename", {{"path", "/"}}, ""},
      {"path.basename", {{"path", "/a/b.png"}, {"ext", ".png"}}, "b"},
      {"path.basename", {{"path", "/a/b.png"}, {"ext", ".jpg"}}, "b.png"},
      {"path.basename", {{"path", "/a/b.png"}, {"ext", "b.png"}}, "b.png"},
      {"path.basename", {{"path", ".js"}, {"ext", ".js"}}, ""},
      {"path.basename", {{"path", "file.js//"}, {"ext", ".js"}}, "file"},
      {"path.basename", {{"path", "aaa/bbb"}, {"ext", "a/bbb"}}, "bbb"},
      {"path.basename", {{"path", "/a/b.png"}, {"ext", nullptr}}, "b.png"},
      {"path.extname", {{"path", "a.tar.gz"}}, ".gz"},
      {"path.extname", {{"path", "/dir.d/file"}}, ""},
      {"path.extname", {{"path", "file.ext/"}}, ".ext"},
      {"path.extname", {{"path", ".bashrc"}}, ""},
      {"path.extname", {{"path", "a."}}, "."},
      {"path.extname", {{"path", ".."}}, ""},
      {"path.extname", {{"path", "..."}}, "."},
      {"path.extname", {{"path", "..a"}}, ".a"},
  };
  for (const auto& c : cases) {
    // Many cases share a command, so the arguments are needed to tell which one failed.
    SCOPED_TRACE(c.command + " " + dump_json(c.args));
    EXPECT_EQ(h().value("note-1", c.command, c.args), c.expected);
  }
}

TEST_F(PathServiceTest, IsAbsolute) {
  EXPECT_EQ(h().value("main", "path.is_absolute", {{"path", "/a"}}), true);
  EXPECT_EQ(h().value("main", "path.is_absolute", {{"path", "a/b"}}), false);
  EXPECT_EQ(h().value("main", "path.is_absolute", {{"path", ""}}), false);
}

TEST_F(PathServiceTest, ResolveStartsFromTheWorkingFolder) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // The root already ends in a slash; appending "/x" to it would expect "//x".
  const std::string expected = std::string(cwd) == "/" ? "/x" : std::string(cwd) + "/x";
  EXPECT_EQ(h().value("main", "path.resolve", {{"paths", {"x"}}}), expected);
  // With no parts, resolve answers the working folder itself, where join answers ".".
  EXPECT_EQ(h().value("main", "path.resolve", {{"paths", Json::array()}}), std::string(cwd));
}

TEST_F(PathServiceTest, ListsMustHoldStrings) {
  // One wrong element refuses the whole list, and the message gives its index counted from zero.
  EXPECT_EQ(h().error("main", "path.join", {{"paths", {"a", 1}}}),
            "invalid args `paths` for command `path.join`: expected an array of strings, found integer 1 at index 1");
  EXPECT_EQ(h().error("main", "path.resolve", {{"paths", "a"}}),
            "invalid args `paths` for command `path.resolve`: expected an array, found string \"a\"");
  // A null ext is accepted as if it were left out, as the table above shows; a number is not.
  EXPECT_EQ(h().error("main", "path.basename", {{"path", "a"}, {"ext", 3}}),
            "invalid args `ext` for command `path.basename`: expected a string or null, found integer 3");
}

TEST_F(PathServiceTest, ResolveDirectoryAnswersTheApplicationFolders) {
  const std::string home = env_.home().string();
  // AppData and AppLocalData share this one folder, while configuration, logs and cache each have
  // their own base.
  const std::string data = (env_.data_home() / kIdentifier).string();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AppLocalData", data},
      {"AppData", data},
      {"AppConfig", (env_.config_home() / kIdentifier).string()},
      {"AppLog", (env_.state_home() / kIdentifier / "logs").string()},
      {"AppCache", (env_.cache_home() / kIdentifier).string()},
      {"Picture", home + "/Pictures"},
      {"Home", home},
      {"Temp", env_.tmp().string()},
  };
  for (const auto& [directory, expected] : cases) {
    SCOPED_TRACE(directory);
    EXPECT_EQ(h().value("main", "path.resolve_directory", {{"directory", directory}}), expected);
  }
  EXPECT_EQ(h().value("main", "path.resolve_directory", {{"directory", "AppLocalData"}, {"path", "drawings/a.png"}}),
            data + "/drawings/a.png");
  // The added path is normalized: "a/../b/./c/" steps into a, back out and on to "b/c/". A ".." is
  // fine as long as the path stays at or below the base, and the closing slash is kept.
  EXPECT_EQ(h().value("main", "path.resolve_directory", {{"directory", "AppLocalData"}, {"path", "a/../b/./c/"}}),
            data + "/b/c/");
  // An empty path adds nothing, not even a slash.
  EXPECT_EQ(h().value("main", "path.resolve_directory", {{"directory", "Home"}, {"path", ""}}), home);
}

TEST_F(PathServiceTest, ResolveDirectoryRefusesUnknownNamesAndEscapes) {
  EXPECT_EQ(h().error("main", "path.resolve_directory", {{"directory", "Desktop"}}), "unknown base directory: Desktop");
  // Names are matched with their exact case: "AppData" is known, "appdata" is not.
  EXPECT_EQ(h().error("main", "path.resolve_directory", {{"directory", "appdata"}}), "unknown base directory: appdata");
  // An absolute path is refused with its own message, not joined below the base as path.join would
  // do.
  EXPECT_EQ(h().error("main", "path.resolve_directory", {{"directory", "AppData"}, {"path", "/etc/passwd"}}),
            "path must be relative to the base directory: /etc/passwd");
  // What counts is where the path ends up, not how it begins: "a/../../x" goes one level down and
  // two up, so it ends one above the base. The message quotes the path as it was sent, not its
  // normalized form.
  for (const char* climb : {"..", "../x", "a/../../x", "./../x"}) {
    SCOPED_TRACE(climb);
    EXPECT_EQ(h().error("main", "path.resolve_directory", {{"directory", "AppData"}, {"path", climb}}),
              std::string("path leaves the base directory: ") + climb);
  }
  EXPECT_EQ(h().error("main", "path.resolve_directory", {{"directory", 1}}),
            "invalid args `directory` for command `path.resolve_directory`: expected a string, found integer 1");
}

TEST_F(PathServiceTest, PicturesFolderFollowsUserDirs) {
  // An ofstream creates the file but not its missing parent folders.
  stdfs::create_directories(env_.config_home());
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the harness below is built. "$HOME" goes into the file as plain text; the application
  // has to replace it to reach the expected folder.
  std::ofstream(env_.config_home() / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  Harness fresh;  // the folders are read when the application is built
  EXPECT_EQ(fresh.value("main", "path.resolve_directory", {{"directory", "Picture"}}),
            (env_.home() / "Bilder").string());
}

}  // namespace
}  // namespace kelpa::fwtest
