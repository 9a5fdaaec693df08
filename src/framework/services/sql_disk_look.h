#pragma once
// When the engine calls a database file malformed and no refused write explains it, the file may
// still be whole: a disk that fails (or a file system shut down under the program) answers the
// engine's reads with nothing or with stale pages, and the engine sees pages that do not match.
// Before such a report leaves the host, the disk is looked at: the file (and its write-ahead log)
// is read again to its end through a handle of its own, and the folder is asked to take a small
// write. Only when both work does the engine's own check of the file, on a connection of its
// own, decide whether the file is damaged. Runs only on that error path, on the worker of the
// connection that met the error.
#include <chrono>
#include <memory>
#include <string>

namespace kelpa::fw::sql {

// What a step of a look did: `error` is the errno of the step that failed (0 when every step
// worked), `what` that step in words ("reading /a/notes.db again at byte 4096").
struct ProbeResult {
  int error = 0;
  std::string what;

  bool ok() const { return error == 0; }
  // "<what>: <the error's text>"; empty when ok.
  std::string text() const;
};

// The looks at the disk. The real one reads and writes files; a test puts its own in its place.
class DiskProbe {
 public:
  virtual ~DiskProbe() = default;
  // Reads the file at `path` from its start to its end through a handle of its own.
  virtual ProbeResult read_back(const std::string& path) = 0;
  // Writes a small temporary file in `folder`, syncs it to the disk and removes it.
  virtual ProbeResult write_into(const std::string& folder) = 0;
  // Whether the file system holding `folder` is mounted read-only (false when that cannot be told).
  virtual bool read_only(const std::string& folder) = 0;
};

// The real looks, shared by every database. A look that takes longer than `limit` stops and
// counts as failed (ETIMEDOUT): a disk that slow is failing too.
std::shared_ptr<DiskProbe> system_disk_probe();
std::shared_ptr<DiskProbe> make_system_disk_probe(std::chrono::milliseconds limit);

// What a look found about a database the engine called malformed.
struct DiskFinding {
  // The engine's check, run after the disk answered both looks, found the file damaged.
  bool damaged = false;
  // Not damaged: why the report is the disk's, as one error with its own "(code: N)" (an I/O
  // error, a full disk or a read-only folder, the last two coded as when the file is opened), which
  // goes in front of the engine's text.
  std::string disk_error;
  // Damaged: the check's findings, joined with "; " (empty when the check itself stopped on the
  // damage with the engine's error).
  std::string findings;
};

struct DiskLookRequest {
  std::string database;       // the database file's full path
  std::string wal;            // its write-ahead log's path (read only when it exists)
  const char* vfs = nullptr;  // the VFS the check's own connection opens the file through
  std::chrono::milliseconds busy_timeout{5000};
  // How long the engine's check may run before it counts as a disk too slow to answer.
  std::chrono::milliseconds check_limit{30000};
};

// Looks at the disk under a database the engine called malformed (see the top of this file).
DiskFinding look_at_disk(const DiskLookRequest& request, DiskProbe& probe);

// Looks at the disk under a database the engine could not open, `code` being the engine's extended
// error (it cannot open the file, an I/O error, a read-only file, a full disk, damage, no
// database). A disk that stopped answering makes the engine say only that it cannot open the file,
// and a user told that may take the file for lost. So the same looks: the file (when it is there)
// is read again to its end, the folder asked to take a small write, and for damage or no database
// the engine's check decides. A reading that fails on the disk is an I/O error, a folder that is
// full or mounted read-only says so; a file or a folder that is not there, a folder in the place of
// the file and a file this user may not open are no failing disk: the finding is then empty and
// the engine's own error stands.
DiskFinding look_at_failed_open(const DiskLookRequest& request, int code, DiskProbe& probe);

// A write the engine was refused while the program runs. A file system remounted read-only under
// the program makes the engine say only that a write failed (an I/O error), and the page would
// name it a refused disk where the start names the same folder one that cannot be written. So
// the folder of the database file is asked whether its file system is mounted read-only; when it
// is, the answer is that refusal coded as at the start (to go in front of the engine's text), else
// empty and the engine's error stands.
std::string read_only_refusal(const std::string& database, DiskProbe& probe);

}  // namespace kelpa::fw::sql
