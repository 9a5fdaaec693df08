/*
 * Checks where the notes database lives and how a database left under the config folder is copied
 * to the data folder. The fixture records an application identifier, which becomes the last part
 * of both paths, and data() and former() point into a temporary home. The migration tests lay out
 * files in those two folders, call migrate_legacy_db and compare what is on disk afterwards. The
 * prepare_data_dir tests capture the standard streams as well, because that function reports its
 * outcome as log lines.
 */
#include "data/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/app_identifier.h"
#include "temp_home.h"

namespace fs = std::filesystem;

namespace kelpa {
namespace {

// A file that cannot be opened reads as an empty string, so two equal results prove a copy only if
// one of the files is known to have content.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The unnamed stream closes at the end of its statement, so the content is flushed before the code
// under test reads the file.
void write(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// Whether the former file was copied (a failure copied nothing).
bool copied(const fw::Result<bool>& r) { return r.ok() && r.value(); }

class DataDir : public ::testing::Test {
 protected:
  void SetUp() override { record_app_identifier("com.kelpa.desktop"); }
  testing::TempHome home;
  // Only computes the path; a test that needs the folder has to create it.
  fs::path data() const { return home.root() / "data" / "com.kelpa.desktop"; }
  fs::path former() const { return home.root() / "config" / "com.kelpa.desktop"; }
};

TEST_F(DataDir, FoldersFollowXdg) {
  EXPECT_EQ(app_data_dir(), data());
  EXPECT_EQ(legacy_data_dir(), former());
  EXPECT_EQ(resolve_db_url(), "sqlite:" + (data() / "notes.db").string());
  EXPECT_EQ(resolve_db_url(), resolve_db_url());
}

TEST_F(DataDir, NonAsciiFolderStaysUtf8InTheUrl) {
  // The expected URL holds the raw bytes of the path, so percent-encoding the folder name would
  // fail here.
  home.env().set("XDG_DATA_HOME", (home.root() / "данные").string());
  EXPECT_EQ(resolve_db_url(), "sqlite:" + (home.root() / "данные" / "com.kelpa.desktop" / "notes.db").string());
}

TEST_F(DataDir, RelativeXdgDataHomeFallsBackToHome) {
  home.env().set("XDG_DATA_HOME", "relative/dir");
  EXPECT_EQ(app_data_dir(), home.root() / ".local/share/com.kelpa.desktop");
}

TEST_F(DataDir, NoFormerFileMeansNothingToDo) {
  fs::create_directories(data());
  auto r = migrate_legacy_db(former(), data());
  EXPECT_FALSE(copied(r));
  // copied() is false for a failure too, so this line is what tells "nothing to do" from an error.
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_FALSE(fs::exists(data() / "notes.db"));
}

TEST_F(DataDir, CopiesTheFormerFileOnceAndKeepsIt) {
  // The length 19 is 15 characters, the NUL and "old"; without it the string would end at the NUL.
  write(former() / "notes.db", std::string("SQLite format 3\0old", 19));
  fs::create_directories(data());
  auto r = migrate_legacy_db(former(), data());
  EXPECT_TRUE(copied(r));
  EXPECT_EQ(slurp(data() / "notes.db"), slurp(former() / "notes.db"));
  EXPECT_TRUE(fs::exists(former() / "notes.db"));
  EXPECT_FALSE(fs::exists(data() / "notes.db.tmp"));
  // The next start finds the target and copies nothing, even when the former file changed.
  write(former() / "notes.db", "changed");
  EXPECT_FALSE(copied(migrate_legacy_db(former(), data())));
  EXPECT_NE(slurp(data() / "notes.db"), "changed");
}

TEST_F(DataDir, BothPresentLeavesBothAlone) {
  write(former() / "notes.db", "former");
  write(data() / "notes.db", "current");
  EXPECT_FALSE(copied(migrate_legacy_db(former(), data())));
  EXPECT_EQ(slurp(data() / "notes.db"), "current");
  EXPECT_EQ(slurp(former() / "notes.db"), "former");
}

TEST_F(DataDir, LeftoverTemporaryFileIsReplaced) {
  write(former() / "notes.db", "former");
  // Longer than the six bytes of "former", so writing over it without truncating would leave a
  // tail and fail the comparison below.
  write(data() / "notes.db.tmp", "half a copy from an interrupted start");
  EXPECT_TRUE(copied(migrate_legacy_db(former(), data())));
  EXPECT_EQ(slurp(data() / "notes.db"), "former");
  EXPECT_FALSE(fs::exists(data() / "notes.db.tmp"));
}

TEST_F(DataDir, UnreadableFormerFileIsAnErrorAndNoTargetAppears) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
  write(former() / "notes.db", "former");
  fs::permissions(former() / "notes.db", fs::perms::none);
  fs::create_directories(data());
  auto r = migrate_legacy_db(former(), data());
  EXPECT_FALSE(copied(r));
  EXPECT_FALSE(r.ok());
  // A partial target would do lasting harm: the next start would find it and copy nothing.
  EXPECT_FALSE(fs::exists(data() / "notes.db"));
}

TEST_F(DataDir, PrepareCreatesTheFolderAndReportsACopyOnStandardOutput) {
  write(former() / "notes.db", "former");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The data folder does not exist yet, and the former one is not passed in: the call has to
  // create the first and find the second.
  prepare_data_dir(data());
  std::string out = ::testing::internal::GetCapturedStdout();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_directory(data()));
  EXPECT_EQ(out, "[xdg-data-dir] notes.db migrated from " + former().string() + " to " +
                     (data() / "notes.db").string() + " (legacy file kept)\n");
  EXPECT_EQ(err, "");
}

TEST_F(DataDir, DriftIsReportedOnceOnStandardError) {
  ::testing::internal::CaptureStderr();
  prepare_data_dir(home.root() / "elsewhere");
  std::string err = ::testing::internal::GetCapturedStderr();
  // With position 0, rfind can match only at the start, so this is a prefix check.
  EXPECT_EQ(err.rfind("[xdg-data-dir] path drift: resolve_db_url uses " + data().string(), 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

TEST_F(DataDir, FolderCreationFailureIsReportedAndStartGoesOn) {
  // A regular file now sits where the parent of data() should be, so the folder cannot be created.
  write(home.root() / "data", "a file where the folder should be");
  ::testing::internal::CaptureStderr();
  prepare_data_dir(data());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[xdg-data-dir] failed to create data dir " + data().string() + ": "), std::string::npos) << err;
}

// The paths are compared as text and need not exist; a backslash counts as a separator although
// Linux allows it in file names.
TEST(SameFolder, SeparatorsAndTrailingSlashDoNotMatterButCaseDoes) {
  EXPECT_TRUE(same_folder("/a/b/c", "/a/b/c/"));
  EXPECT_TRUE(same_folder("/a/b/c", "\\a\\b\\c"));
  EXPECT_TRUE(same_folder("/a//b/c", "/a/b/c"));
  EXPECT_FALSE(same_folder("/a/b/c", "/a/B/c"));
  EXPECT_FALSE(same_folder("/a/b/c", "/a/b"));
}

}  // namespace
}  // namespace kelpa
