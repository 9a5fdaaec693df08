// A disk that stops taking writes, under the SQL service: what the pages are told. The files go
// through a VFS over the default one that, when told to, refuses every write (as a disk that
// failed or filled up does) and answers reads of pages, from the database file or its log, with
// zeros (as a failed disk answers for pages it no longer holds). Until then it changes nothing, for every test of this
// program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "sql_harness.h"

namespace kelpa::sqltest {
namespace {

std::atomic<bool> writes_refused{false};
std::atomic<bool> reads_lost{false};

sqlite3_vfs* base_vfs = nullptr;
sqlite3_vfs failing_vfs;

struct FailingFile {
  sqlite3_file file;
  sqlite3_file* real;
  long long kept;  // the bytes at the start that keep being read as written: the file's header
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<FailingFile*>(f)->real; }

int file_close(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  std::free(real);
  return rc;
}
int file_read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  if (reads_lost && at >= reinterpret_cast<FailingFile*>(f)->kept) {
    std::memset(out, 0, static_cast<std::size_t>(n));
    return SQLITE_OK;
  }
  return real_of(f)->pMethods->xRead(real_of(f), out, n, at);
}
int file_write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
  if (writes_refused) return SQLITE_IOERR_WRITE;
  return real_of(f)->pMethods->xWrite(real_of(f), data, n, at);
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (writes_refused) return SQLITE_IOERR_TRUNCATE;
  return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
int file_sync(sqlite3_file* f, int flags) {
  if (writes_refused) return SQLITE_IOERR_FSYNC;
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

// The engine's result code the page acts on: the first one its error names.
int code_of(const std::string& error) {
  std::smatch m;
  static const std::regex code(R"(\(code: (\d+)\))");
  return std::regex_search(error, m, code) ? std::stoi(m[1]) : -1;
}

class FailingDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registered);
    fw::SqlDatabaseConfig config;
    config.migrations = {{1, "notes", "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT NOT NULL);"}};
    fw::SqlServiceOptions options;
    options.databases.emplace(folder_.url(), std::move(config));
    h_ = std::make_unique<SqlHarness>(std::move(options));
    h_->value("sql.load", {{"db", folder_.url()}});
    // About a thousand pages, more than a connection keeps cached.
    h_->value("sql.execute", stmt("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000) "
                                  "INSERT INTO note (body) SELECT printf('%01000d', x) FROM c"));
  }
  void TearDown() override {
    writes_refused = false;
    reads_lost = false;
    h_.reset();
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

}  // namespace
}  // namespace kelpa::sqltest
