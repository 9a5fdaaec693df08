// The atomic file writer: what each option does to the target, and that the folder holds nothing
// else afterwards (no temporary file), whether the write went through or failed.
#include "framework/core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "temp_home.h"

namespace fs = std::filesystem;

namespace kelpa::fw {
namespace {

// The mode is set in a second step because the umask trims the mode a file is created with. The
// stream is a temporary, so the text is flushed and the file closed before that step.
void put(const fs::path& path, const std::string& text, unsigned mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, fs::perms(mode));
}

// Every entry of the folder: a file's contents, "-> name" for a link, "/" for a folder.
std::map<std::string, std::string> listing(const fs::path& dir) {
  // A sorted map makes the comparison independent of the order in which the directory is read.
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The link test has to come first: is_directory follows links, so a link to a folder would be
    // listed as a folder, and a link to a file as a copy of its contents.
    if (entry.is_symlink()) {
      out[name] = "-> " + fs::read_symlink(entry.path()).filename().string();
    } else if (entry.is_directory()) {
      out[name] = "/";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      out[name] = text.str();
    }
  }
  return out;
}

// Starts from the default options and changes only what the callback touches, so each table row
// shows just its difference.
AtomicFileOptions with(const std::function<void(AtomicFileOptions&)>& change) {
  AtomicFileOptions options;
  change(options);
  return options;
}

TEST(AtomicFile, OptionsAndOutcomes) {
  const auto nothing = [](const fs::path&) {};
  // 0750 differs from the 0644 a plain write produces, so the final mode tells whether the old one
  // was kept.
  const auto old_file = [](const fs::path& d) { put(d / "a.txt", "old", 0750); };
  const auto linked = [](const fs::path& d) {
    put(d / "real.txt", "real", 0640);
    fs::create_symlink("real.txt", d / "link.txt");
  };
  // `committed` has three outcomes: true when the target was written, false when replacing is off
  // and the name is taken, and empty when the call throws.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> before;
    AtomicFileOptions options;
    const char* target;
    std::optional<bool> committed;  // nothing: the write fails
    std::map<std::string, std::string> after;
    std::optional<unsigned> mode;  // of the file the target names, afterwards
  } cases[] = {
      {"a new file", nothing, {}, "a.txt", true, {{"a.txt", "new"}}, 0644},
      {"a new private file", nothing, with([](auto& o) { o.mode = 0600; }), "a.txt", true, {{"a.txt", "new"}}, 0600},
      {"a replaced file gets the new mode", old_file, {}, "a.txt", true, {{"a.txt", "new"}}, 0644},
      {"mode kept", old_file, with([](auto& o) { o.keep_mode = true; }), "a.txt", true, {{"a.txt", "new"}}, 0750},
      {"no-replace leaves a taken name alone",
       old_file,
       with([](auto& o) { o.replace = false; }),
       "a.txt",
       false,
       {{"a.txt", "old"}},
       0750},
      {"no-replace takes a free name",
       nothing,
       with([](auto& o) { o.replace = false; }),
       "a.txt",
       true,
       {{"a.txt", "new"}},
       0644},
      {"a symlinked target: the link itself is replaced",
       linked,
       {},
       "link.txt",
       true,
       {{"link.txt", "new"}, {"real.txt", "real"}},
       0644},
      {"a symlinked target written through: the link stays",
       linked,
       with([](auto& o) {
         // Together these two write into real.txt and leave its 0640 as it was, while link.txt
         // remains a link.
         o.through_link = true;
         o.keep_mode = true;
       }),
       "link.txt",
       true,
       {{"link.txt", "-> real.txt"}, {"real.txt", "new"}},
       0640},
      {"a fixed temporary name replaces what an earlier write left",
       [](const fs::path& d) { put(d / "a.txt.tmp", "half a copy"); },
       with([](auto& o) { o.temp_name = "a.txt.tmp"; }),
       "a.txt",
       true,
       {{"a.txt", "new"}},
       0644},
      {"a fixed temporary name never follows a planted link",
       [](const fs::path& d) {
         // Had the temporary name been opened through the link, victim.txt would hold "new"
         // instead of "keep".
         put(d / "victim.txt", "keep");
         fs::create_symlink("victim.txt", d / "a.txt.tmp");
       },
       with([](auto& o) { o.temp_name = "a.txt.tmp"; }),
       "a.txt",
       true,
       {{"a.txt", "new"}, {"victim.txt", "keep"}},
       0644},
      {"leftover temp removed on failure: a folder holds the name",
       [](const fs::path& d) { fs::create_directories(d / "a.txt" / "inner"); },
       {},
       "a.txt",
       std::nullopt,
       {{"a.txt", "/"}},
       std::nullopt},
      {"leftover temp removed on failure, fixed name",
       [](const fs::path& d) { fs::create_directories(d / "a.txt"); },
       with([](auto& o) { o.temp_name = "a.txt.tmp"; }),
       "a.txt",
       std::nullopt,
       {{"a.txt", "/"}},
       std::nullopt},
      {"a missing folder: nothing is created", nothing, {}, "missing/a.txt", std::nullopt, {}, std::nullopt},
  };

  // A fixed umask makes the modes in the table hold whatever environment the tests run in; it is
  // process-wide, so the earlier value is put back after the loop.
  const mode_t old_umask = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each row, so no row sees another's files.
    testing::TempHome home;
    const fs::path dir = home.root() / "folder";
    fs::create_directories(dir);
    c.before(dir);
    const fs::path target = dir / c.target;

    // Stays empty when the write throws, which is how a failure is compared with the table.
    std::optional<bool> committed;
    try {
      committed = write_file_atomically(target, "new", c.options);
    } catch (const std::system_error& e) {
      // This asks whether the optional holds a value, not whether that value is true: a row
      // expecting false also fails here if the write throws.
      EXPECT_FALSE(c.committed) << e.what();
    }
    EXPECT_EQ(committed, c.committed);
    // Comparing the whole listing is what catches a leftover temporary file or an unexpected extra
    // entry.
    EXPECT_EQ(listing(dir), c.after);
    if (c.mode) {
      struct stat st {};
      // stat follows links, so for the written-through row this is the mode of real.txt.
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
      EXPECT_EQ(st.st_mode & 07777, *c.mode);
    }
  }
  ::umask(old_umask);
}

}  // namespace
}  // namespace kelpa::fw
