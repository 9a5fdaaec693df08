// The file service through the real routing: scope refusals, atomic replacing writes, base64,
// mkdir and remove semantics, and the shape of read_dir.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

#include "framework/services/base64.h"
#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

// Reads the file straight from disk, past the service, so a check does not lean on fs.read_file. A
// file that cannot be opened gives an empty string, so comparing with "" would not tell a missing
// file from an empty one.
std::string slurp(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets up files without any scope check, making missing parent folders and truncating an existing
// file. The unnamed stream is closed at the end of the statement, so the bytes are there for the
// next call.
void put(const stdfs::path& p, const std::string& bytes) {
  stdfs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// GoogleTest builds a new fixture for each test. Several tests count the entries of `drawings_`,
// so a file added here would break those totals.
class FsServiceTest : public ServiceTest {
 protected:
  FsServiceTest() {
    drawings_ = data_dir() / "drawings";
    stdfs::create_directories(drawings_);
  }
  // Joins text only: "..", links and missing names stay as given, so the result is also the exact
  // spelling expected in error messages. `rel` must be relative, since joining an absolute path
  // would drop `drawings_`.
  std::string in_scope(const std::string& rel) const { return (drawings_ / rel).string(); }

  // An absolute folder inside a scope that the service accepts; the tests use it as the allowed
  // place.
  stdfs::path drawings_;
};

// Paths that must be refused for every command, before any disk access.
TEST_F(FsServiceTest, RefusesPathsOutsideTheScopes) {
  const stdfs::path outside = env_.root() / "outside";
  stdfs::create_directories(outside);
  // Both targets really exist, so a refusal cannot be mistaken for a failed lookup.
  put(outside / "secret.txt", "secret");
  put(data_dir() / "notes.db", "database");
  // By name this entry lies in the scope; only resolving the link shows that it leads out.
  stdfs::create_directory_symlink(outside, drawings_ / "link-out");

  struct Case {
    const char* what;
    std::string path;
  };
  // The deep climb uses two of its five ".." to get back to `drawings`, the third to reach the
  // data folder and the rest to go above it. "drawings-old" would pass a plain text comparison
  // with "drawings", so the check has to respect folder boundaries. The NUL literal needs its
  // length of 15, because a constructor without it would stop at the leading NUL and append
  // nothing.
  const std::vector<Case> cases = {
      {"a folder outside every scope", (outside / "secret.txt").string()},
      {"a file beside the scopes", (data_dir() / "notes.db").string()},
      {"a climb out with ..", in_scope("../notes.db")},
      {"a deep climb out with ..", in_scope("a/b/../../../../../outside/secret.txt")},
      {"a symbolic link that leads out", in_scope("link-out/secret.txt")},
      {"a sibling that shares the prefix", (data_dir() / "drawings-old/x.png").string()},
      {"a relative path", "drawings/x.png"},
      {"an empty path", ""},
      // Whole, it names a file in the scope; cut at the NUL, it names the database.
      {"a NUL byte that would cut the path short",
       (data_dir() / "notes.db").string() + std::string("\0/../drawings/x", 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown = c.path;
    // The request carries the raw NUL byte, while the refusal is expected to show it as a
    // backslash and a zero.
    if (auto nul = shown.find('\0'); nul != std::string::npos) shown.replace(nul, 1, "\\0");
    // The same text is expected whether or not the path exists, so the answer tells the page
    // nothing about the disk outside the scopes.
    const std::string refusal = "forbidden path: " + shown;
    EXPECT_EQ(h().error("main", "fs.read_file", {{"path", c.path}}), refusal);
    // Even a plain "false" would be an answer about a forbidden path, so exists has to fail like
    // the others.
    EXPECT_EQ(h().error("main", "fs.exists", {{"path", c.path}}), refusal);
    // "eA==" is valid base64 for "x", so the refusal cannot come from the decoder.
    EXPECT_EQ(h().error("main", "fs.write_file", {{"path", c.path}, {"data", "eA=="}}), refusal);
    EXPECT_EQ(h().error("main", "fs.remove", {{"path", c.path}}), refusal);
    // With recursive set, a path let through by mistake would get its missing parents created,
    // which the checks after the loop would notice.
    EXPECT_EQ(h().error("main", "fs.mkdir", {{"path", c.path}, {"options", {{"recursive", true}}}}), refusal);
    EXPECT_EQ(h().error("main", "fs.read_dir", {{"path", c.path}}), refusal);
  }
  // Nothing was read, written, created or removed.
  EXPECT_EQ(slurp(outside / "secret.txt"), "secret");
  EXPECT_EQ(slurp(data_dir() / "notes.db"), "database");
  EXPECT_FALSE(stdfs::exists(data_dir() / "drawings-old"));
  // A default-built iterator marks the end, so the distance is the number of entries: just
  // secret.txt.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(outside), {}), 1);
}

// The first call tries to move a file out, the second to bring one in. The refusal names the path
// that broke the rule, whichever argument held it. In the second call neither file exists, yet the
// answer is the refusal, so the scope check comes before the lookup.
TEST_F(FsServiceTest, RenameNeedsBothPathsInScope) {
  put(drawings_ / "a.png", "A");
  const std::string outside = (env_.root() / "stolen.png").string();
  EXPECT_EQ(h().error("main", "fs.rename", {{"oldPath", in_scope("a.png")}, {"newPath", outside}}),
            "forbidden path: " + outside);
  EXPECT_EQ(h().error("main", "fs.rename", {{"oldPath", outside}, {"newPath", in_scope("b.png")}}),
            "forbidden path: " + outside);
  EXPECT_EQ(slurp(drawings_ / "a.png"), "A");
  EXPECT_FALSE(stdfs::exists(outside));
}

TEST_F(FsServiceTest, AcceptsEveryDepthInsideAScopeAndTheScopeItself) {
  // This path lies under capture-tmp, a scope apart from `drawings`. Its folders have to be made
  // first, because fs.write_file does not create parents.
  const std::string deep = (data_dir() / "capture-tmp/2024/01/frame.png").string();
  EXPECT_EQ(h().value("main", "fs.mkdir",
                      {{"path", (data_dir() / "capture-tmp/2024/01").string()}, {"options", {{"recursive", true}}}}),
            nullptr);
  EXPECT_EQ(h().value("main", "fs.write_file", {{"path", deep}, {"data", "AAEC"}}), nullptr);
  // "AAEC" stands for the bytes 0, 1 and 2, so a leading NUL has to survive the trip.
  EXPECT_EQ(h().value("main", "fs.read_file", {{"path", deep}}), "AAEC");
  EXPECT_EQ(h().value("main", "fs.exists", {{"path", drawings_.string()}}), true);
  // The trailing slash must not turn the scope's own folder into a path outside it.
  EXPECT_EQ(h().value("main", "fs.exists", {{"path", drawings_.string() + "/"}}), true);
}

TEST_F(FsServiceTest, WriteThenReadRoundTripsBinaryBytes) {
  std::string bytes;
  // Covers each byte value once, including NUL and line breaks. As 256 leaves a remainder of 1
  // when divided by 3, the encoded text also ends in two padding signs.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const std::string path = in_scope("bytes.bin");
  EXPECT_EQ(h().value("main", "fs.write_file", {{"path", path}, {"data", kelpa::fw::encode_base64(bytes)}}), nullptr);
  // Checking the disk as well as the read back catches a write and a read that are wrong in ways
  // that cancel out.
  EXPECT_EQ(slurp(path), bytes);
  EXPECT_EQ(h().value("main", "fs.read_file", {{"path", path}}), kelpa::fw::encode_base64(bytes));

  // A name near the length limit leaves no room for a longer temporary name beside it.
  const std::string long_name = in_scope(std::string(250, 'n'));
  // File names are commonly limited to 255 bytes, so 250 leave room for five more. A temporary
  // name made by adding a longer suffix would fail here.
  EXPECT_EQ(h().value("main", "fs.write_file", {{"path", long_name}, {"data", "AAEC"}}), nullptr);
  EXPECT_EQ(h().value("main", "fs.read_file", {{"path", long_name}}), "AAEC");

  // Empty files are files too.
  EXPECT_EQ(h().value("main", "fs.write_file", {{"path", in_scope("empty")}, {"data", ""}}), nullptr);
  EXPECT_EQ(h().value("main", "fs.read_file", {{"path", in_scope("empty")}}), "");
}

TEST_F(FsServiceTest, ReplacingWriteReplacesAndAppendAppends) {
  const std::string path = in_scope("log.txt");
  // The old text is longer on purpose: overwriting without truncation would leave "new contents
  // that are longer".
  put(path, "old contents that are longer");
  h().value("main", "fs.write_file", {{"path", path}, {"data", kelpa::fw::encode_base64("new")}});
  EXPECT_EQ(slurp(path), "new");
  h().value("main", "fs.write_file",
            {{"path", path}, {"data", kelpa::fw::encode_base64("+more")}, {"options", {{"append", true}}}});
  EXPECT_EQ(slurp(path), "new+more");
  // Append creates a missing file.
  h().value(
      "main", "fs.write_file",
      {{"path", in_scope("fresh.txt")}, {"data", kelpa::fw::encode_base64("x")}, {"options", {{"append", true}}}});
  // Together with log.txt this makes the two entries counted below; a leftover temporary file
  // would be a third.
  EXPECT_EQ(slurp(in_scope("fresh.txt")), "x");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(drawings_), {}), 2);
}

// Append is the mode used for these writes because it opens the named file itself and so follows a
// link, whereas a replacing write puts a new file in the place of the name.
TEST_F(FsServiceTest, LinksInAScopeNeverLeadWritesOrReadsOutside) {
  const stdfs::path outside = env_.root() / "outside";
  stdfs::create_directories(outside);
  put(outside / "secret.txt", "secret");
  put(drawings_ / "real.txt", "real");
  // Dangling: the name lies in the scope and its target does not exist yet.
  stdfs::create_symlink(outside / "planted.txt", drawings_ / "dangling.txt");
  stdfs::create_symlink(drawings_ / "real.txt", drawings_ / "alias.txt");
  const Json append = {{"append", true}};
  const std::string plus = kelpa::fw::encode_base64("+");

  EXPECT_EQ(
      h().error("main", "fs.write_file", {{"path", in_scope("dangling.txt")}, {"data", plus}, {"options", append}}),
      "forbidden path: " + in_scope("dangling.txt"));
  // The error text alone would not prove this: opening for append could have created the link's
  // target before the refusal was given.
  EXPECT_FALSE(stdfs::exists(outside / "planted.txt")) << "no file is created outside every scope";
  // Reading gives the refusal too, not "No such file or directory", so where the link leads is
  // judged before whether its target exists.
  EXPECT_EQ(h().error("main", "fs.read_file", {{"path", in_scope("dangling.txt")}}),
            "forbidden path: " + in_scope("dangling.txt"));

  // A link that stays inside still works both ways.
  h().value("main", "fs.write_file", {{"path", in_scope("alias.txt")}, {"data", plus}, {"options", append}});
  // The appended byte arrived in the link's target, so the link was followed.
  EXPECT_EQ(slurp(drawings_ / "real.txt"), "real+");
  EXPECT_EQ(h().value("main", "fs.read_file", {{"path", in_scope("alias.txt")}}), kelpa::fw::encode_base64("real+"));
  EXPECT_EQ(slurp(outside / "secret.txt"), "secret");
}

// A replacing write puts a new file in the old one's place, so the mode survives only if it is
// carried over.
TEST_F(FsServiceTest, ReplacingWriteKeepsTheFileMode) {
  const std::string path = in_scope("script.sh");
  put(path, "#!/bin/sh\n");
  // The execute bits matter here: a newly created file normally has none, so losing the old mode
  // would show.
  stdfs::permissions(path, stdfs::perms(0750));
  h().value("main", "fs.write_file", {{"path", path}, {"data", kelpa::fw::encode_base64("echo\n")}});
  // The mask keeps the nine read, write and execute bits and leaves out set-id and sticky bits.
  EXPECT_EQ(stdfs::status(path).permissions() & stdfs::perms::all, stdfs::perms(0750));
}

// Each error is made of the verb, the path as sent and the system's text for the failure. The last
// case also fixes that a write never makes the missing parent folder.
TEST_F(FsServiceTest, FailedWriteLeavesTheTargetIntact) {
  // A folder stands where the file should go: the rename fails and nothing is changed.
  stdfs::create_directories(drawings_ / "taken" / "inner");
  EXPECT_EQ(h().error("main", "fs.write_file", {{"path", in_scope("taken")}, {"data", "eA=="}}),
            "write " + in_scope("taken") + ": Is a directory");
  // The inner folder shows that the directory in the way was neither replaced nor emptied.
  EXPECT_TRUE(stdfs::is_directory(drawings_ / "taken" / "inner"));

  // A file stands where a folder should be.
  put(drawings_ / "plain", "plain");
  EXPECT_EQ(h().error("main", "fs.write_file", {{"path", in_scope("plain/child")}, {"data", "eA=="}}),
            "write " + in_scope("plain/child") + ": Not a directory");
  EXPECT_EQ(slurp(drawings_ / "plain"), "plain");

  // The folder is missing.
  EXPECT_EQ(h().error("main", "fs.write_file", {{"path", in_scope("missing/x")}, {"data", "eA=="}}),
            "write " + in_scope("missing/x") + ": No such file or directory");

  // Only the folder and the file are left: no temporary file.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(drawings_), {}), 2);
}

TEST_F(FsServiceTest, WriteThatFailsHalfwayLeavesTheOldContents) {
  const std::string path = in_scope("drawing.json");
  put(path, "the previous drawing");
  // Files may grow to 1 KiB only, so the write stops after its first kilobyte.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. With it ignored, the oversized write fails with an error
  // that the service can report.
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Lowers only the soft limit. The hard limit stays, so the old value can be set again without
  // special rights.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The reply is kept and checked later, because the limit holds for the whole process: it has to
  // be lifted before a failed check writes its output. The 8192 bytes are eight times what is
  // allowed.
  Reply r =
      h().call("main", "fs.write_file", {{"path", path}, {"data", kelpa::fw::encode_base64(std::string(8192, 'n'))}});
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "write " + path + ": File too large");
  EXPECT_EQ(slurp(path), "the previous drawing");
  // The one entry is the drawing itself, so the partly written temporary file was removed.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(drawings_), {}), 1);
}

TEST_F(FsServiceTest, InvalidBase64IsRefusedBeforeWriting) {
  const std::string path = in_scope("keep.txt");
  put(path, "keep");
  // In turn: characters outside the alphabet, a length that is not a multiple of four, padding
  // before data, padding that leaves less than one byte, two encoded texts joined together, and a
  // line break.
  for (const char* data : {"not base64!", "abc", "ab=c", "a===", "YQ==YQ==", "ab\ncd"}) {
    SCOPED_TRACE(data);
    EXPECT_EQ(h().error("main", "fs.write_file", {{"path", path}, {"data", data}}), "invalid base64 data");
    // Append is tried as well because it works on the target directly, so the data has to be
    // decoded before the file is touched.
    EXPECT_EQ(h().error("main", "fs.write_file", {{"path", path}, {"data", data}, {"options", {{"append", true}}}}),
              "invalid base64 data");
  }
  EXPECT_EQ(slurp(path), "keep");
  EXPECT_EQ(h().error("main", "fs.write_file", {{"path", in_scope("new.txt")}, {"data", "%%%"}}),
            "invalid base64 data");
  // Bad data must not leave an empty new file behind either.
  EXPECT_FALSE(stdfs::exists(in_scope("new.txt")));
}

// These messages name the argument, the command, what was expected and what was found; a wrong
// field inside `options` is named as well. Pages may see this text, so a change in wording fails
// here.
TEST_F(FsServiceTest, ArgumentsOfTheWrongKindGetTheInvalidArgsText) {
  EXPECT_EQ(h().error("main", "fs.read_file", Json::object()),
            "invalid args `path` for command `fs.read_file`: command fs.read_file missing required key path");
  EXPECT_EQ(h().error("main", "fs.write_file", {{"path", in_scope("x")}, {"data", 5}}),
            "invalid args `data` for command `fs.write_file`: expected a string, found integer 5");
  EXPECT_EQ(
      h().error("main", "fs.mkdir", {{"path", in_scope("x")}, {"options", {{"recursive", "yes"}}}}),
      "invalid args `options` for command `fs.mkdir`: expected `recursive` to be a boolean, found string \"yes\"");
  EXPECT_EQ(h().error("main", "fs.remove", {{"path", in_scope("x")}, {"options", true}}),
            "invalid args `options` for command `fs.remove`: expected an object, found boolean true");
  // Neither the refused write nor the refused mkdir went ahead with a default in place of the bad
  // argument.
  EXPECT_FALSE(stdfs::exists(in_scope("x")));
}

TEST_F(FsServiceTest, MkdirRecursiveAndNot) {
  const std::string nested = in_scope("a/b/c");
  // Without recursive: the parent must exist and the folder must not.
  EXPECT_EQ(h().error("main", "fs.mkdir", {{"path", nested}}), "mkdir " + nested + ": No such file or directory");
  // The failed call did not create the first part of the path either.
  EXPECT_FALSE(stdfs::exists(drawings_ / "a"));
  EXPECT_EQ(h().value("main", "fs.mkdir", {{"path", in_scope("a")}}), nullptr);
  EXPECT_EQ(h().error("main", "fs.mkdir", {{"path", in_scope("a")}}), "mkdir " + in_scope("a") + ": File exists");

  // Recursive: creates the parents and succeeds when the folder exists.
  EXPECT_EQ(h().value("main", "fs.mkdir", {{"path", nested}, {"options", {{"recursive", true}}}}), nullptr);
  EXPECT_TRUE(stdfs::is_directory(nested));
  // A repeated recursive call succeeds, so a caller need not ask first whether the folder is
  // there.
  EXPECT_EQ(h().value("main", "fs.mkdir", {{"path", nested}, {"options", {{"recursive", true}}}}), nullptr);
  // ...but not when a file stands there.
  put(drawings_ / "file", "f");
  // Only the failure is fixed for these two calls; the error text is left open.
  EXPECT_FALSE(h().call("main", "fs.mkdir", {{"path", in_scope("file")}, {"options", {{"recursive", true}}}}).ok);
  EXPECT_FALSE(h().call("main", "fs.mkdir", {{"path", in_scope("file/sub")}, {"options", {{"recursive", true}}}}).ok);

  // The scope's own folder may be created when it is missing.
  stdfs::remove_all(data_dir() / "capture-tmp");
  // The scope check has to accept a scope whose folder is missing, so it cannot depend on
  // resolving an existing path.
  EXPECT_EQ(h().value("main", "fs.mkdir",
                      {{"path", (data_dir() / "capture-tmp").string()}, {"options", {{"recursive", true}}}}),
            nullptr);
  EXPECT_TRUE(stdfs::is_directory(data_dir() / "capture-tmp"));
}

// The files are created out of order, so the sorting is visible. These names sort alike with or
// without regard to case, so the test does not settle which comparison is used.
TEST_F(FsServiceTest, ReadDirListsKindsSortedByName) {
  put(drawings_ / "b.png", "b");
  put(drawings_ / "A.txt", "a");
  stdfs::create_directories(drawings_ / "c-folder" / "inner");
  stdfs::create_symlink(drawings_ / "b.png", drawings_ / "link");
  // The link is described as itself: `isFile` is false although it points to a file. The folder
  // `inner` is absent because the listing goes one level deep.
  const Json expected = Json::parse(R"([
    {"name":"A.txt","isFile":true,"isDirectory":false,"isSymlink":false},
    {"name":"b.png","isFile":true,"isDirectory":false,"isSymlink":false},
    {"name":"c-folder","isFile":false,"isDirectory":true,"isSymlink":false},
    {"name":"link","isFile":false,"isDirectory":false,"isSymlink":true}
  ])");
  EXPECT_EQ(h().value("main", "fs.read_dir", {{"path", drawings_.string()}}), expected);
  // An empty folder gives an empty list, not null or an error.
  EXPECT_EQ(h().value("main", "fs.read_dir", {{"path", in_scope("c-folder/inner")}}), Json::array());
  EXPECT_EQ(h().error("main", "fs.read_dir", {{"path", in_scope("b.png")}}),
            "read directory " + in_scope("b.png") + ": Not a directory");
  EXPECT_EQ(h().error("main", "fs.read_dir", {{"path", in_scope("none")}}),
            "read directory " + in_scope("none") + ": No such file or directory");
}

TEST_F(FsServiceTest, ExistsAndRemove) {
  put(drawings_ / "f.txt", "f");
  put(drawings_ / "full" / "deep" / "g.txt", "g");
  stdfs::create_directories(drawings_ / "empty");

  EXPECT_EQ(h().value("main", "fs.exists", {{"path", in_scope("f.txt")}}), true);
  EXPECT_EQ(h().value("main", "fs.exists", {{"path", in_scope("nope")}}), false);
  // A path below a plain file makes the system report "Not a directory"; exists turns that into
  // false.
  EXPECT_EQ(h().value("main", "fs.exists", {{"path", in_scope("f.txt/below")}}), false);

  EXPECT_EQ(h().value("main", "fs.remove", {{"path", in_scope("f.txt")}}), nullptr);
  EXPECT_FALSE(stdfs::exists(drawings_ / "f.txt"));
  // Without recursive, an empty folder can be removed just like a file.
  EXPECT_EQ(h().value("main", "fs.remove", {{"path", in_scope("empty")}}), nullptr);
  EXPECT_EQ(h().error("main", "fs.remove", {{"path", in_scope("full")}}),
            "remove " + in_scope("full") + ": Directory not empty");
  // The refused removal must not have deleted part of the tree first.
  EXPECT_TRUE(stdfs::exists(drawings_ / "full" / "deep" / "g.txt"));
  EXPECT_EQ(h().value("main", "fs.remove", {{"path", in_scope("full")}, {"options", {{"recursive", true}}}}), nullptr);
  EXPECT_FALSE(stdfs::exists(drawings_ / "full"));
  // Recursive does not excuse a missing path, unlike `std::filesystem::remove_all`, which counts
  // that as zero removed.
  EXPECT_EQ(h().error("main", "fs.remove", {{"path", in_scope("gone")}, {"options", {{"recursive", true}}}}),
            "remove " + in_scope("gone") + ": No such file or directory");
}

TEST_F(FsServiceTest, RecursiveRemoveDoesNotFollowLinksOut) {
  // A link inside the folder that points to a folder in another scope: the link goes, not its target.
  put(data_dir() / "capture-tmp" / "frame.png", "frame");
  stdfs::create_directories(drawings_ / "trash");
  // The target lies in a scope itself, so a scope check would not protect it; the removal has to
  // delete the link without entering it.
  stdfs::create_directory_symlink(data_dir() / "capture-tmp", drawings_ / "trash" / "captures");
  EXPECT_EQ(h().value("main", "fs.remove", {{"path", in_scope("trash")}, {"options", {{"recursive", true}}}}), nullptr);
  EXPECT_FALSE(stdfs::exists(drawings_ / "trash"));
  EXPECT_EQ(slurp(data_dir() / "capture-tmp" / "frame.png"), "frame");
}

TEST_F(FsServiceTest, RenameReplacesTheTarget) {
  put(drawings_ / "draft.json", "draft");
  put(drawings_ / "final.json", "old final");
  EXPECT_EQ(h().value("main", "fs.rename", {{"oldPath", in_scope("draft.json")}, {"newPath", in_scope("final.json")}}),
            nullptr);
  EXPECT_EQ(slurp(drawings_ / "final.json"), "draft");
  EXPECT_FALSE(stdfs::exists(drawings_ / "draft.json"));
  // The first rename took draft.json away, so it now serves as the missing source. The message
  // gives both paths, since either can be the cause.
  EXPECT_EQ(h().error("main", "fs.rename", {{"oldPath", in_scope("draft.json")}, {"newPath", in_scope("x.json")}}),
            "rename " + in_scope("draft.json") + " to " + in_scope("x.json") + ": No such file or directory");
}

TEST_F(FsServiceTest, ReadFileErrorsNameTheVerbAndPath) {
  EXPECT_EQ(h().error("main", "fs.read_file", {{"path", in_scope("missing.png")}}),
            "read " + in_scope("missing.png") + ": No such file or directory");
  // Linux lets a folder be opened for reading and fails only at the read itself, so that later
  // error has to be reported too, not taken for an empty file.
  EXPECT_EQ(h().error("main", "fs.read_file", {{"path", drawings_.string()}}),
            "read " + drawings_.string() + ": Is a directory");
}

}  // namespace
}  // namespace kelpa::fwtest
