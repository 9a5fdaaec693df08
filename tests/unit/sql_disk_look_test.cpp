// The real looks at the disk under a database the engine called malformed: a file read again to
// its end, a small write into a folder, and what each says when it fails.
#include "framework/services/sql_disk_look.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/services/sql_connection.h"
#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

using fw::sql::Connection;
using fw::sql::Context;
using fw::sql::ProbeResult;

class SystemDiskProbe : public ::testing::Test {
 protected:
  std::shared_ptr<fw::sql::DiskProbe> probe_ = fw::sql::make_system_disk_probe(std::chrono::seconds(30));
  DbFolder folder_;
};

TEST_F(SystemDiskProbe, ReadsAFileToItsEnd) {
  const auto file = folder_.dir() / "big";
  std::ofstream(file) << std::string(300 * 1024 + 17, 'x');
  const ProbeResult read = probe_->read_back(file.string());
  EXPECT_TRUE(read.ok()) << read.text();
  EXPECT_EQ(read.text(), "");
}

TEST_F(SystemDiskProbe, SaysWhichReadFailedAndWhy) {
  struct Case {
    const char* what;
    stdfs::path path;
    int error;
    const char* step;
  };
  const Case cases[] = {
      {"a file that is gone", folder_.dir() / "missing.db", ENOENT, "opening "},
      {"a folder in the place of the file", folder_.dir(), EISDIR, "reading "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProbeResult read = probe_->read_back(c.path.string());
    EXPECT_EQ(read.error, c.error) << read.text();
    EXPECT_EQ(read.text().rfind(c.step + c.path.string(), 0), 0u) << read.text();
    EXPECT_NE(read.text().find(std::strerror(c.error)), std::string::npos) << read.text();
  }
}

TEST_F(SystemDiskProbe, WritesSyncsAndRemovesASmallFile) {
  const ProbeResult write = probe_->write_into(folder_.dir().string());
  EXPECT_TRUE(write.ok()) << write.text();
  EXPECT_TRUE(stdfs::is_empty(folder_.dir())) << "the probe's file stayed behind";
}

TEST_F(SystemDiskProbe, SaysWhyAFolderTakesNoWrite) {
  std::ofstream(folder_.dir() / "plain") << "x";
  struct Case {
    const char* what;
    stdfs::path folder;
    int error;
  };
  const Case cases[] = {
      {"a folder that is gone", folder_.dir() / "gone", ENOENT},
      {"a file in the place of the folder", folder_.dir() / "plain", ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProbeResult write = probe_->write_into(c.folder.string());
    EXPECT_EQ(write.error, c.error) << write.text();
    EXPECT_EQ(write.text(), "creating a file in " + c.folder.string() + ": " + std::strerror(c.error));
  }
}

TEST_F(SystemDiskProbe, SaysWhetherAFoldersFileSystemIsMountedReadOnly) {
  EXPECT_FALSE(probe_->read_only(folder_.dir().string())) << "a folder on a file system that takes writes";
  EXPECT_FALSE(probe_->read_only((folder_.dir() / "gone").string())) << "a folder that is not there";

  // A small file system of its own, mounted read-only: needs the right to mount.
  const stdfs::path mounted = folder_.dir() / "read-only";
  stdfs::create_directory(mounted);
  if (::mount("tmpfs", mounted.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
    GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << std::strerror(errno);
  }
  EXPECT_TRUE(probe_->read_only(mounted.string()));
  EXPECT_EQ(fw::sql::read_only_refusal((mounted / "notes.db").string(), *probe_),
            "error returned from database: (code: 1544) attempt to write a readonly database: the folder takes no "
            "write: the file system holding " +
                mounted.string() + ": Read-only file system");
  EXPECT_EQ(::umount2(mounted.c_str(), MNT_DETACH), 0) << std::strerror(errno);
  EXPECT_FALSE(probe_->read_only(mounted.string())) << "the folder once its file system is gone";
  EXPECT_EQ(fw::sql::read_only_refusal((mounted / "notes.db").string(), *probe_), "");
}

// Whether another process would be refused a write lock on the database file's shared-lock bytes,
// that is whether this process still holds its read lock there. Asked from a child process: a
// descriptor of the file closed here would itself drop the locks of this process.
bool shared_lock_held(const stdfs::path& file) {
  const std::string name = file.string();
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000 + 2;  // SQLite's shared-lock range, after its pending and reserved bytes
    lock.l_len = 510;
    const bool held = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::_exit(held ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SystemDiskProbe, ReadingTheDatabaseAgainKeepsTheLocksOfItsConnections) {
  auto conn = Connection::open(folder_.file().string(), {});
  conn->run_script("CREATE TABLE t (x); INSERT INTO t VALUES (1);");
  conn->select("SELECT x FROM t", Json::array(), Context::Plain);
  ASSERT_TRUE(shared_lock_held(folder_.file())) << "a connection in WAL mode holds a read lock on the file";
  auto second = Connection::open(folder_.file().string(), {});
  second->select("SELECT x FROM t", Json::array(), Context::Plain);

  ASSERT_TRUE(probe_->read_back(folder_.file().string()).ok());
  ASSERT_TRUE(probe_->read_back(folder_.file().string() + "-wal").ok());
  EXPECT_TRUE(shared_lock_held(folder_.file()));
}

}  // namespace
}  // namespace kelpa::sqltest
