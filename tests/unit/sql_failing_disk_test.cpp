// A disk that stops taking writes or answering reads, under the SQL service: what the pages are
// told. The files go through a VFS over the default one that, when told to, refuses every write
// (as a disk that failed or filled up does) and answers reads of pages, from the database file or
// its log, with zeros (as a failed disk answers for pages it no longer holds), for every handle or
// only for the handles opened before (as a disk under a file system that was shut down answers
// the program that held the files). Until then it changes nothing, for every test of this
// program. The looks at the disk that follow a malformed report go through a probe of the test's,
// which answers as a failing disk would when told to, else as the real one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include "framework/services/sql_disk_look.h"
#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

std::atomic<bool> writes_refused{false};
// What a refused write answers: an I/O error (a disk that failed, a file system remounted
// read-only under the program), or a full disk.
std::atomic<int> refused_write{SQLITE_IOERR_WRITE};
std::atomic<bool> reads_lost{false};
// Handles opened before this number (their order of opening, from 1) read zeros as reads_lost
// does and take no write, as writes_refused.
std::atomic<long> lost_before{0};
std::atomic<long> opened{0};
// When not 0, a database file cannot be opened: the open fails with this errno, as on a disk that
// stopped answering (or a folder full or read-only, for the files the engine makes beside it).
std::atomic<int> opens_refused{0};

sqlite3_vfs* base_vfs = nullptr;
sqlite3_vfs failing_vfs;

struct FailingFile {
  sqlite3_file file;
  sqlite3_file* real;
  long long kept;  // the bytes at the start that keep being read as written: the file's header
  long serial;     // its place in the order of opening
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<FailingFile*>(f)->real; }
bool lost(sqlite3_file* f) { return reinterpret_cast<FailingFile*>(f)->serial < lost_before; }

int file_close(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  std::free(real);
  return rc;
}
int file_read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  if ((reads_lost || lost(f)) && at >= reinterpret_cast<FailingFile*>(f)->kept) {
    std::memset(out, 0, static_cast<std::size_t>(n));
    return SQLITE_OK;
  }
  return real_of(f)->pMethods->xRead(real_of(f), out, n, at);
}
int file_write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
  if (writes_refused || lost(f)) return refused_write;
  return real_of(f)->pMethods->xWrite(real_of(f), data, n, at);
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (writes_refused || lost(f)) return SQLITE_IOERR_TRUNCATE;
  return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
int file_sync(sqlite3_file* f, int flags) {
  if (writes_refused || lost(f)) return SQLITE_IOERR_FSYNC;
  return real_of(f)->pMethods->xSync(real_of(f), flags);
}
int file_size(sqlite3_file* f, sqlite3_int64* size) { return real_of(f)->pMethods->xFileSize(real_of(f), size); }
int file_lock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xLock(real_of(f), level); }
int file_unlock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xUnlock(real_of(f), level); }
int file_reserved(sqlite3_file* f, int* out) { return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out); }
int file_control(sqlite3_file* f, int op, void* arg) { return real_of(f)->pMethods->xFileControl(real_of(f), op, arg); }
int file_sector(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int file_traits(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }
int shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real_of(f)->pMethods->xShmMap(real_of(f), region, size, extend, out);
}
int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void shm_barrier(sqlite3_file* f) { real_of(f)->pMethods->xShmBarrier(real_of(f)); }
int shm_unmap(sqlite3_file* f, int remove) { return real_of(f)->pMethods->xShmUnmap(real_of(f), remove); }

// Version 2: no memory-mapped reads, so every read of a page comes through file_read.
const sqlite3_io_methods failing_methods = {
    2,         file_close,  file_read,     file_write,   file_truncate, file_sync,   file_size,
    file_lock, file_unlock, file_reserved, file_control, file_sector,   file_traits, shm_map,
    shm_lock,  shm_barrier, shm_unmap,     nullptr,      nullptr,
};

int open_file(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  auto* f = reinterpret_cast<FailingFile*>(file);
  f->file.pMethods = nullptr;
  if (opens_refused != 0 && (flags & SQLITE_OPEN_MAIN_DB)) {
    errno = opens_refused;
    return SQLITE_CANTOPEN;
  }
  f->real = static_cast<sqlite3_file*>(std::calloc(1, static_cast<std::size_t>(base_vfs->szOsFile)));
  if (!f->real) return SQLITE_NOMEM;
  const int rc = base_vfs->xOpen(base_vfs, name, f->real, flags, out_flags);
  if (rc != SQLITE_OK) {
    if (f->real->pMethods) f->real->pMethods->xClose(f->real);
    std::free(f->real);
    f->real = nullptr;
    return rc;
  }
  // The database's first page and the log's header are what SQLite checks before anything else.
  f->kept = (flags & SQLITE_OPEN_MAIN_DB) ? 4096 : (flags & SQLITE_OPEN_WAL) ? 32 : 1LL << 62;
  f->serial = ++opened;
  f->file.pMethods = &failing_methods;
  return SQLITE_OK;
}

// Registered as the default before any test opens a database, so the service's VFS wraps it.
const bool registered = [] {
  base_vfs = sqlite3_vfs_find(nullptr);
  failing_vfs = *base_vfs;
  failing_vfs.zName = "kelpa-test-failing-disk";
  failing_vfs.pNext = nullptr;
  failing_vfs.szOsFile = static_cast<int>(sizeof(FailingFile));
  failing_vfs.xOpen = open_file;
  return sqlite3_vfs_register(&failing_vfs, 1) == SQLITE_OK;
}();

// The looks at the disk after a malformed report: the real ones, unless told to fail as those of
// a failing disk would. Counts the looks.
class TestProbe : public fw::sql::DiskProbe {
 public:
  std::atomic<int> read_error{0};   // errno of every read back; 0: the real read
  std::atomic<int> write_error{0};  // errno of every write; 0: the real write
  std::atomic<int> database_reads{0};
  std::atomic<int> writes{0};

  fw::sql::ProbeResult read_back(const std::string& path) override {
    if (path.size() < 4 || path.compare(path.size() - 4, 4, "-wal") != 0) ++database_reads;
    if (read_error) return {read_error, "reading " + path + " again at byte 0"};
    return real_->read_back(path);
  }
  fw::sql::ProbeResult write_into(const std::string& folder) override {
    ++writes;
    if (write_error) return {write_error, "creating a file in " + folder};
    return real_->write_into(folder);
  }
  bool read_only(const std::string& folder) override {
    std::lock_guard lock(asked_mutex_);
    asked_.push_back(folder);
    return read_only_folder;
  }
  std::vector<std::string> asked() {
    std::lock_guard lock(asked_mutex_);
    return asked_;
  }

  std::atomic<bool> read_only_folder{false};  // what every question of the folder's mount answers

 private:
  std::shared_ptr<fw::sql::DiskProbe> real_ = fw::sql::system_disk_probe();
  std::mutex asked_mutex_;
  std::vector<std::string> asked_;  // the folders asked whether their file system is read-only
};

// The engine's result code the page acts on: the first one its error names.
int code_of(const std::string& error) {
  std::smatch m;
  static const std::regex code(R"(\(code: (\d+)\))");
  return std::regex_search(error, m, code) ? std::stoi(m[1]) : -1;
}

class FailingDisk : public ::testing::Test {
 public:
  std::string save() { return save_in_transaction(); }
  stdfs::path file() const { return folder_.file(); }

 protected:
  void SetUp() override {
    ASSERT_TRUE(registered);
    start();
    // About a thousand pages, more than a connection keeps cached.
    h_->value("sql.execute", stmt("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000) "
                                  "INSERT INTO note (body) SELECT printf('%01000d', x) FROM c"));
  }
  void TearDown() override {
    writes_refused = false;
    refused_write = SQLITE_IOERR_WRITE;
    reads_lost = false;
    lost_before = 0;
    h_.reset();
  }

  // The SQL service, with the database loaded.
  void start() {
    fw::SqlDatabaseConfig config;
    config.migrations = {{1, "notes", "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT NOT NULL);"}};
    fw::SqlServiceOptions options;
    options.databases.emplace(folder_.url(), std::move(config));
    options.disk_probe = probe_;
    // One connection: the statements of a test always meet the handles the disk failed under (a
    // second connection, opened while the first copies the log, would open the file anew).
    options.max_connections = 1;
    h_ = std::make_unique<SqlHarness>(std::move(options));
    h_->value("sql.load", {{"db", folder_.url()}});
  }

  Json stmt(const std::string& query) const {
    return {{"db", folder_.url()}, {"query", query}, {"values", Json::array()}};
  }
  std::string save_in_transaction() {
    Reply begun = h_->call("begin_transaction", {{"db", folder_.url()}});
    if (!begun.ok) return begun.error;
    const Json id = begun.value;
    Reply r = h_->call("execute_in_transaction",
                       {{"id", id}, {"sql", "UPDATE note SET body = 'typed' WHERE id = 1"}, {"values", Json::array()}});
    if (r.ok) r = h_->call("commit_transaction", {{"id", id}});
    if (!r.ok) h_->call("rollback_transaction", {{"id", id}});
    return r.ok ? "<saved>" : r.error;
  }

  DbFolder folder_;
  std::shared_ptr<TestProbe> probe_ = std::make_shared<TestProbe>();
  std::unique_ptr<SqlHarness> h_;
};

TEST_F(FailingDisk, AWriteItRefusesIsAnInputOutputError) {
  writes_refused = true;
  const std::string saved = save_in_transaction();
  EXPECT_EQ(code_of(saved) & 0xff, SQLITE_IOERR) << saved;
  EXPECT_NE(saved.find("disk I/O error"), std::string::npos) << saved;
  const std::string created = h_->error("sql.execute", stmt("INSERT INTO note (body) VALUES ('')"));
  EXPECT_EQ(code_of(created) & 0xff, SQLITE_IOERR) << created;
}

TEST_F(FailingDisk, WhatItReadsAfterARefusedWriteIsNotCalledDamage) {
  writes_refused = true;
  const std::string refused = save_in_transaction();
  ASSERT_EQ(code_of(refused) & 0xff, SQLITE_IOERR) << refused;

  // The disk now answers reads with nothing: the engine finds the pages malformed, but the first
  // word is the refused write, and the engine's finding follows it.
  reads_lost = true;
  const std::string read = h_->error("sql.select", stmt("SELECT sum(length(body)) AS n FROM note"));
  EXPECT_EQ(code_of(read) & 0xff, SQLITE_IOERR) << read;
  EXPECT_NE(read.find("(code: 11) database disk image is malformed"), std::string::npos) << read;
  const std::string saved = save_in_transaction();
  EXPECT_EQ(code_of(saved) & 0xff, SQLITE_IOERR) << saved;
}

TEST_F(FailingDisk, OnceWritesLandAgainDamageIsDamage) {
  writes_refused = true;
  ASSERT_EQ(code_of(save_in_transaction()) & 0xff, SQLITE_IOERR);
  writes_refused = false;
  EXPECT_EQ(save_in_transaction(), "<saved>");

  reads_lost = true;
  const std::string read = h_->error("sql.select", stmt("SELECT sum(length(body)) AS n FROM note"));
  // Malformed pages, or a first page that is no database's: damage either way, as the engine says it.
  EXPECT_TRUE(code_of(read) == SQLITE_CORRUPT || code_of(read) == SQLITE_NOTADB) << read;
}

// A write refused while the program runs, and what the folder's mount says: the error's first
// code is the one the page names it by, the same as a load's when the folder is read-only.
struct RefusedWrite {
  const char* name;
  int refused;     // what the disk answers the write
  bool read_only;  // whether the file system holding the folder is mounted read-only
  int code;        // the first code the error names
  std::vector<std::string> says;
  std::vector<std::string> not_says;
  bool asked;  // whether the folder's mount was asked
};

void PrintTo(const RefusedWrite& shape, std::ostream* os) { *os << shape.name; }

const std::string kEngineWriteError = "error returned from database: (code: 778) disk I/O error";

const RefusedWrite kRefusedWrites[] = {
    {"OnAFileSystemMountedReadOnly",
     SQLITE_IOERR_WRITE,
     true,
     SQLITE_READONLY_DIRECTORY,
     {"(code: 1544) attempt to write a readonly database: the folder takes no write: the file system holding ",
      "Read-only file system", "; the engine's own error: " + kEngineWriteError},
     {},
     true},
    {"OnAFileSystemThatTakesWrites",
     SQLITE_IOERR_WRITE,
     false,
     SQLITE_IOERR_WRITE,
     {kEngineWriteError},
     {"(code: 1544)", "the folder takes no write"},
     true},
    {"OnAFullDisk",
     SQLITE_FULL,
     false,
     SQLITE_FULL,
     {"(code: 13) database or disk is full"},
     {"(code: 1544)", "the folder takes no write"},
     false},
};

class WriteRefused : public FailingDisk, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(WriteRefused, IsNamedByWhatTheFoldersMountSays) {
  const RefusedWrite& shape = GetParam();
  probe_->read_only_folder = shape.read_only;
  refused_write = shape.refused;
  writes_refused = true;
  const std::string saved = save();
  const std::string created = h_->error("sql.execute", stmt("INSERT INTO note (body) VALUES ('')"));
  for (const std::string& error : {saved, created}) {
    EXPECT_EQ(code_of(error), shape.code) << error;
    for (const auto& words : shape.says) EXPECT_NE(error.find(words), std::string::npos) << words << " in " << error;
    for (const auto& words : shape.not_says)
      EXPECT_EQ(error.find(words), std::string::npos) << words << " in " << error;
  }
  const std::vector<std::string> asked = probe_->asked();
  if (shape.asked) {
    ASSERT_FALSE(asked.empty());
    for (const auto& folder : asked) EXPECT_EQ(folder, file().parent_path().string());
  } else {
    EXPECT_TRUE(asked.empty());
  }

  // Once writes land again, nothing is in front of what the engine says next.
  writes_refused = false;
  EXPECT_EQ(save(), "<saved>");
}

INSTANTIATE_TEST_SUITE_P(FailingDisk, WriteRefused, ::testing::ValuesIn(kRefusedWrites),
                         [](const auto& shape) { return std::string(shape.param.name); });

// What happened to the disk or the file before a save, and what the save's error then says first.
struct Shape {
  const char* name;
  std::function<void(FailingDisk&, TestProbe&)> happen;
  std::string starts;  // the error's start, after "error returned from database: "
  std::vector<std::string> says;
  int looks;  // how many times the disk was looked at, after two failed saves
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

// The handles the service holds answer zeros and take no write from now on (a file system shut
// down under it); a new handle reads the file as it is. Another program's write, through a handle
// of its own, makes the service's connections read the file again rather than from the pages they
// keep.
void held_handles_read_nothing(FailingDisk& d, TestProbe&) {
  lost_before = opened + 1;
  RawDb other(d.file());
  other.ok("INSERT INTO note (body) VALUES ('written elsewhere')");
}

class MalformedReport : public FailingDisk, public ::testing::WithParamInterface<Shape> {
 public:
  // Breaks the first page of the notes' table in the file itself, the service closed meanwhile.
  void damage_the_file() {
    const Json root = h_->value("sql.select", stmt("SELECT rootpage FROM sqlite_schema WHERE name = 'note'"));
    h_.reset();
    // The service's last connection copies the log into the file as it closes, then removes it.
    const stdfs::path log = folder_.file().string() + "-wal";
    const auto give_up = std::chrono::steady_clock::now() + fwtest::kHangGuard;
    while (stdfs::exists(log) && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(stdfs::exists(log)) << "the service's connections never closed";
    std::fstream file(folder_.file(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((root[0]["rootpage"].get<long>() - 1) * 4096);
    const std::string garbage(4096, '\xa5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    file.close();
    start();
  }
};

const Shape kShapes[] = {
    {"ReadsOfTheFileFail",
     [](FailingDisk& d, TestProbe& p) {
       held_handles_read_nothing(d, p);
       p.read_error = EIO;
     },
     "(code: 266) disk I/O error: reading ",
     {"notes.db again at byte 0: Input/output error"},
     1},
    {"TheFolderIsFull",
     [](FailingDisk& d, TestProbe& p) {
       held_handles_read_nothing(d, p);
       p.write_error = ENOSPC;
     },
     "(code: 13) database or disk is full: the folder takes no write: creating a file in ",
     {"No space left on device"},
     1},
    {"TheFolderIsReadOnly",
     [](FailingDisk& d, TestProbe& p) {
       held_handles_read_nothing(d, p);
       p.write_error = EROFS;
     },
     "(code: 1544) attempt to write a readonly database: the folder takes no write: creating a file in ",
     {"Read-only file system"},
     1},
    {"TheFileReadsWholeAndPassesTheCheck",
     held_handles_read_nothing,
     "(code: 266) disk I/O error: ",
     {"notes.db reads whole again, its folder takes writes and the engine's check finds no damage in it"},
     1},
    {"TheFileIsDamaged",
     [](FailingDisk& d, TestProbe&) { static_cast<MalformedReport&>(d).damage_the_file(); },
     "(code: 11) database disk image is malformed; the engine's check of the file found: ",
     {},
     1},
    {"AWriteWasRefusedBefore",
     [](FailingDisk& d, TestProbe&) {
       writes_refused = true;
       EXPECT_EQ(code_of(static_cast<MalformedReport&>(d).save()) & 0xff, SQLITE_IOERR);
       reads_lost = true;
     },
     "(code: ",
     {"disk I/O error"},
     0},
};

TEST_P(MalformedReport, SaysFirstWhatTheDiskOrTheFileDid) {
  const Shape& shape = GetParam();
  shape.happen(*this, *probe_);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE("save " + std::to_string(attempt));
    const std::string error = save();
    const std::string head = "error returned from database: " + shape.starts;
    EXPECT_EQ(error.rfind(head, 0), 0u) << error;
    for (const auto& words : shape.says) EXPECT_NE(error.find(words), std::string::npos) << words << " in " << error;
    // The engine's finding after it: malformed pages, or a first page (read from the log) that is
    // no database's.
    static const std::regex finding(
        R"(did not match: error returned from database: \(code: (11\) database disk image is malformed|26\) file is not a database)$)");
    if (shape.starts.find("(code: 11)") == std::string::npos) {
      EXPECT_TRUE(std::regex_search(error, finding)) << error;
    }
  }
  // One look for the two saves: what it found stands until a write lands again.
  EXPECT_EQ(probe_->database_reads, shape.looks);
  EXPECT_LE(probe_->writes, shape.looks);
}

INSTANTIATE_TEST_SUITE_P(FailingDisk, MalformedReport, ::testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST(NotADatabase, IsTheDisksWhenTheFileCannotBeReadAgain) {
  struct Case {
    const char* what;
    int read_error;
    std::string starts;
  };
  const Case cases[] = {
      {"the file reads again", 0, "error returned from database: (code: 26) file is not a database"},
      {"reads of the file fail", EIO, "error returned from database: (code: 266) disk I/O error: reading "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DbFolder folder;
    std::ofstream(folder.file()) << std::string(8192, 'n');
    auto probe = std::make_shared<TestProbe>();
    probe->read_error = c.read_error;
    fw::SqlServiceOptions options;
    options.databases.emplace(folder.url(), fw::SqlDatabaseConfig{});
    options.disk_probe = probe;
    SqlHarness h(std::move(options));
    const std::string error = h.error("sql.load", {{"db", folder.url()}});
    EXPECT_NE(error.find(c.starts), std::string::npos) << error;
    // The disk's word comes first, the engine's after it.
    EXPECT_EQ(code_of(error), std::stoi(c.starts.substr(c.starts.find("(code: ") + 7))) << error;
    EXPECT_NE(error.find("(code: 26) file is not a database"), std::string::npos) << error;
    EXPECT_EQ(probe->database_reads, 1);
  }
}

// What is wrong under a database the engine could not open, and what the load's error says first.
struct OpenShape {
  const char* name;
  std::function<void(DbFolder&, TestProbe&)> happen;
  int code;                       // the first code the error names
  std::vector<std::string> says;  // with these words
  int reads;                      // how many times the file was read again
};

void PrintTo(const OpenShape& shape, std::ostream* os) { *os << shape.name; }

void a_database_in(DbFolder& folder) { EXPECT_EQ(RawDb(folder.file()).exec("CREATE TABLE t (x)"), ""); }

// The engine cannot open the file, and the disk answers as `read` and `write` say (0: as it is).
std::function<void(DbFolder&, TestProbe&)> opens_fail(int read, int write) {
  return [read, write](DbFolder& folder, TestProbe& probe) {
    a_database_in(folder);
    opens_refused = EIO;
    probe.read_error = read;
    probe.write_error = write;
  };
}

const std::string kCannotOpen = "(code: 14) unable to open database file";

const OpenShape kOpenShapes[] = {
    {"TheDiskStoppedAnswering",
     opens_fail(EIO, 0),
     SQLITE_IOERR_READ,
     {"(code: 266) disk I/O error: reading ", "Input/output error",
      "the engine's own error: error returned from database: " + kCannotOpen},
     1},
    {"TheFolderIsFull",
     opens_fail(0, ENOSPC),
     SQLITE_FULL,
     {"the folder takes no write: creating a file in ", "No space left on device",
      "the engine's own error: error returned from database: " + kCannotOpen},
     1},
    {"TheFolderIsReadOnly",
     opens_fail(0, EROFS),
     SQLITE_READONLY_DIRECTORY,
     {"the folder takes no write: ", "Read-only file system",
      "the engine's own error: error returned from database: " + kCannotOpen},
     1},
    {"TheFolderDoesNotTakeThisUsersWrites", opens_fail(0, EACCES), SQLITE_CANTOPEN, {kCannotOpen}, 1},
    {"TheDiskAnswersAgain", opens_fail(0, 0), SQLITE_CANTOPEN, {kCannotOpen}, 1},
    {"AFolderStandsInThePlaceOfTheFile",
     [](DbFolder& folder, TestProbe&) { stdfs::create_directory(folder.file()); },
     SQLITE_CANTOPEN,
     {kCannotOpen},
     0},
    {"TheFolderIsNotThere",
     [](DbFolder& folder, TestProbe&) { stdfs::remove_all(folder.dir()); },
     SQLITE_CANTOPEN,
     {kCannotOpen},
     0},
    {"TheFileIsDamaged",
     [](DbFolder& folder, TestProbe&) {
       a_database_in(folder);
       // The schema's page, past the file's header, overwritten.
       std::fstream file(folder.file(), std::ios::in | std::ios::out | std::ios::binary);
       file.seekp(100);
       const std::string garbage(3996, '\xa5');
       file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
     },
     SQLITE_CORRUPT,
     {"database disk image is malformed"},
     1},
};

class OpenFailure : public ::testing::TestWithParam<OpenShape> {
 protected:
  void TearDown() override { opens_refused = 0; }
};

TEST_P(OpenFailure, SaysFirstWhatTheDiskOrTheFileDid) {
  ASSERT_TRUE(registered);
  const OpenShape& shape = GetParam();
  DbFolder folder;
  auto probe = std::make_shared<TestProbe>();
  shape.happen(folder, *probe);
  fw::SqlServiceOptions options;
  options.databases.emplace(folder.url(), fw::SqlDatabaseConfig{});
  options.disk_probe = probe;
  SqlHarness h(std::move(options));
  const std::string error = h.error("sql.load", {{"db", folder.url()}});
  EXPECT_EQ(code_of(error), shape.code) << error;
  for (const auto& words : shape.says) EXPECT_NE(error.find(words), std::string::npos) << words << " in " << error;
  EXPECT_EQ(probe->database_reads, shape.reads) << error;
}

INSTANTIATE_TEST_SUITE_P(FailingDisk, OpenFailure, ::testing::ValuesIn(kOpenShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace kelpa::sqltest
