#include "sql_disk_look.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace kelpa::fw::sql {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
constexpr std::size_t kProbeBytes = 512;
constexpr int kCheckFindings = 3;  // the check stops after this many

std::string seconds(std::chrono::milliseconds limit) { return std::to_string((limit.count() + 999) / 1000) + " s"; }

// The engine's own wording of an error of extended code `code`, with what failed after it.
std::string error_line(int code, const std::string& detail) {
  return "error returned from database: (code: " + std::to_string(code) + ") " + sqlite3_errstr(code) + ": " + detail;
}

// The file's folder ("." for a bare name).
std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class SystemDiskProbe final : public DiskProbe {
 public:
  explicit SystemDiskProbe(std::chrono::milliseconds limit) : limit_(limit) {}

  // The file is read through the operating system's own SQLite VFS rather than a plain open():
  // closing any descriptor of a file drops every POSIX lock this process holds on it, the locks
  // the database's connections hold included, and another process could then take the file as
  // unused (delete its log, change its journal). The VFS keeps such a descriptor open until the
  // connections let their locks go. Underneath it is open() and pread() all the same.
  ProbeResult read_back(const std::string& path) override {
    sqlite3_vfs* os = sqlite3_vfs_find("unix");
    if (!os) os = sqlite3_vfs_find(nullptr);
    // The VFS reads query parameters after a database's name: the name needs SQLite's own form.
    sqlite3_filename name = sqlite3_create_filename(path.c_str(), "", "", 0, nullptr);
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(os->szOsFile)));
    if (!name || !file) {
      sqlite3_free(file);
      sqlite3_free_filename(name);
      return {ENOMEM, "reading " + path + " again"};
    }
    std::memset(file, 0, static_cast<std::size_t>(os->szOsFile));
    const bool log = path.size() > 4 && path.compare(path.size() - 4, 4, "-wal") == 0;
    const int flags = SQLITE_OPEN_READONLY | (log ? SQLITE_OPEN_WAL : SQLITE_OPEN_MAIN_DB);
    int out_flags = 0;
    errno = 0;
    ProbeResult result;
    if (os->xOpen(os, name, file, flags, &out_flags) != SQLITE_OK) {
      result = {errno != 0 ? errno : EIO, "opening " + path + " again"};
    } else {
      result = read_to_end(file, path);
    }
    if (file->pMethods) file->pMethods->xClose(file);
    sqlite3_free(file);
    sqlite3_free_filename(name);
    return result;
  }

  ProbeResult write_into(const std::string& folder) override {
    std::string name = folder + "/.disk-check-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return {errno, "creating a file in " + folder};
    ProbeResult result;
    const std::vector<char> bytes(kProbeBytes, 'k');
    std::size_t done = 0;
    while (result.ok() && done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        result = {n < 0 ? errno : EIO, "writing " + name};
      } else {
        done += static_cast<std::size_t>(n);
      }
    }
    if (result.ok() && ::fsync(fd) != 0) result = {errno, "syncing " + name};
    if (::close(fd) != 0 && result.ok()) result = {errno, "closing " + name};
    if (::unlink(name.c_str()) != 0 && result.ok()) result = {errno, "removing " + name};
    return result;
  }

  bool read_only(const std::string& folder) override {
    struct statvfs fs {};
    return ::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
  }

 private:
  ProbeResult read_to_end(sqlite3_file* file, const std::string& path) {
    const sqlite3_io_methods* io = file->pMethods;
    sqlite3_int64 size = 0;
    errno = 0;
    if (io->xFileSize(file, &size) != SQLITE_OK) return {errno != 0 ? errno : EIO, "reading the size of " + path};
    const auto deadline = Clock::now() + limit_;
    std::vector<char> buffer(kReadChunk);
    for (sqlite3_int64 at = 0; at < size; at += static_cast<sqlite3_int64>(kReadChunk)) {
      if (Clock::now() > deadline) {
        return {ETIMEDOUT,
                "reading " + path + " again (not done in " + seconds(limit_) + ", at byte " + std::to_string(at) + ")"};
      }
      const int n = static_cast<int>(std::min<sqlite3_int64>(size - at, static_cast<sqlite3_int64>(kReadChunk)));
      errno = 0;
      const int rc = io->xRead(file, buffer.data(), n, at);
      // A file that got shorter meanwhile (a log the engine started over) was read to its end.
      if (rc == SQLITE_IOERR_SHORT_READ) break;
      if (rc != SQLITE_OK)
        return {errno != 0 ? errno : EIO, "reading " + path + " again at byte " + std::to_string(at)};
    }
    return {};
  }

  std::chrono::milliseconds limit_;
};

struct Check {
  int rc = SQLITE_OK;  // the check's own error, extended
  std::string error;   // its text
  std::vector<std::string> findings;
  bool out_of_time = false;
};

// The engine's quick check of the file, on a read-only connection of its own (the pages the
// failing connection holds may be the ones that did not match).
Check quick_check(const DiskLookRequest& r) {
  Check out;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(r.database.c_str(), &db, flags, r.vfs);
  sqlite3_stmt* stmt = nullptr;
  Clock::time_point deadline = Clock::now() + r.check_limit;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, static_cast<int>(r.busy_timeout.count()));
    sqlite3_progress_handler(
        db, 1000, [](void* at) { return Clock::now() > *static_cast<Clock::time_point*>(at) ? 1 : 0; }, &deadline);
    const std::string sql = "PRAGMA quick_check(" + std::to_string(kCheckFindings) + ")";
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  }
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      out.findings.emplace_back(text ? text : "");
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    out.rc = db ? sqlite3_extended_errcode(db) : rc;
    out.error = "(code: " + std::to_string(out.rc) + ") " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    out.out_of_time = (out.rc & 0xff) == SQLITE_INTERRUPT;
  }
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "; ") + line;
  return out;
}

}  // namespace

std::string ProbeResult::text() const {
  if (ok()) return {};
  return what + ": " + std::strerror(error);
}

std::shared_ptr<DiskProbe> make_system_disk_probe(std::chrono::milliseconds limit) {
  return std::make_shared<SystemDiskProbe>(limit);
}

std::shared_ptr<DiskProbe> system_disk_probe() {
  static const std::shared_ptr<DiskProbe> probe = make_system_disk_probe(std::chrono::seconds(30));
  return probe;
}

namespace {

// Both looks worked: the engine's check, on a connection of its own, decides.
DiskFinding checked(const DiskLookRequest& r) {
  DiskFinding found;
  const Check check = quick_check(r);
  const int primary = check.rc & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    found.damaged = true;  // the check itself stopped on the damage
  } else if (check.out_of_time) {
    found.disk_error = error_line(
        SQLITE_IOERR_READ, "the engine's check of " + r.database + " did not finish in " + seconds(r.check_limit));
  } else if (check.rc != SQLITE_OK) {
    found.disk_error =
        error_line(SQLITE_IOERR_READ, "the engine's check of " + r.database + " could not run: " + check.error);
  } else if (check.findings.size() == 1 && check.findings.front() == "ok") {
    found.disk_error = error_line(SQLITE_IOERR_READ, r.database +
                                                         " reads whole again, its folder takes writes and the "
                                                         "engine's check finds no damage in it");
  } else {
    found.damaged = true;
    found.findings = joined(check.findings);
  }
  return found;
}

// An error of the disk itself, not of what is (or is not) at a name: the device or the file system
// under the folder stopped answering.
bool disk_failed(int error) {
  switch (error) {
    case EIO:
    case ETIMEDOUT:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EUCLEAN:
      return true;
    default:
      return false;
  }
}

// The folder's refusal of the small write, as the engine's error a caller acts on: the same code
// whether the look came at the start or while the program runs, so that a full or read-only folder
// is named the same way both times.
std::string write_refusal(const ProbeResult& write) {
  const std::string detail = "the folder takes no write: " + write.text();
  if (write.error == ENOSPC || write.error == EDQUOT) return error_line(SQLITE_FULL, detail);
  if (write.error == EROFS) return error_line(SQLITE_READONLY_DIRECTORY, detail);
  return error_line(SQLITE_IOERR_WRITE, detail);
}

}  // namespace

std::string read_only_refusal(const std::string& database, DiskProbe& probe) {
  const std::string folder = folder_of(database);
  if (!probe.read_only(folder)) return {};
  return write_refusal({EROFS, "the file system holding " + folder});
}

DiskFinding look_at_disk(const DiskLookRequest& r, DiskProbe& probe) {
  DiskFinding found;
  ProbeResult read = probe.read_back(r.database);
  struct stat st {};
  if (read.ok() && !r.wal.empty() && !(::stat(r.wal.c_str(), &st) != 0 && errno == ENOENT)) {
    read = probe.read_back(r.wal);
  }
  if (!read.ok()) {
    found.disk_error = error_line(SQLITE_IOERR_READ, read.text());
    return found;
  }
  const ProbeResult write = probe.write_into(folder_of(r.database));
  if (!write.ok()) {
    found.disk_error = write_refusal(write);
    return found;
  }
  return checked(r);
}

DiskFinding look_at_failed_open(const DiskLookRequest& r, int code, DiskProbe& probe) {
  DiskFinding found;
  const std::string folder = folder_of(r.database);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    // A folder that is not there is the engine's to say; one the disk cannot look up is the disk's.
    if (disk_failed(errno))
      found.disk_error = error_line(SQLITE_IOERR_READ, ProbeResult{errno, "looking up " + folder}.text());
    return found;
  }
  if (::stat(r.database.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      if (disk_failed(errno)) {
        found.disk_error = error_line(SQLITE_IOERR_READ, ProbeResult{errno, "looking up " + r.database}.text());
      }
      return found;
    }
  } else if (!S_ISREG(st.st_mode)) {
    return found;  // a folder (or anything else) in the place of the file
  } else {
    ProbeResult read = probe.read_back(r.database);
    struct stat log {};
    if (read.ok() && !r.wal.empty() && !(::stat(r.wal.c_str(), &log) != 0 && errno == ENOENT)) {
      read = probe.read_back(r.wal);
    }
    if (!read.ok()) {
      if (disk_failed(read.error)) found.disk_error = error_line(SQLITE_IOERR_READ, read.text());
      return found;  // else a file this user may not read: the engine's error stands
    }
  }
  const ProbeResult write = probe.write_into(folder);
  if (!write.ok()) {
    // A folder this user may not write to is the engine's to say (it cannot open the file).
    if (write.error != EACCES && write.error != EPERM) found.disk_error = write_refusal(write);
    return found;
  }
  const int primary = code & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return checked(r);
  return found;
}

}  // namespace kelpa::fw::sql
