/*
 * Gives a target new content by filling a temporary file beside it and then moving that file to
 * the real name. The constructor picks and opens the temporary name, write or copy_from fills it,
 * and one commit call syncs, closes and renames. The descriptor is gone after that, so an object
 * serves a single commit. If an exception comes first, the destructor closes and unlinks the
 * temporary file.
 */
#include "capture/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace kelpa {
namespace {

[[noreturn]] void fail(int error) { throw std::system_error(error, std::generic_category()); }

// The name need not be unique: it only makes a clash rare, and O_EXCL in the constructor detects
// one. Each thread has its own generator, while the counter is shared.
std::string random_suffix() {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 gen(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < 8; ++i) s += kChars[gen() % (sizeof kChars - 1)];
  return s + std::to_string(counter.fetch_add(1) % 1000);
}

void sync_folder(const fs::path& folder) {
  // A bare file name has an empty parent path, which stands for the current directory. Failures
  // are ignored because the file already has its final name by now.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    // write may take less than it was given: if 4096 of 65536 bytes go out, the next round sends
    // the remaining 61440.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

TempFile::TempFile(fs::path target) : target_(std::move(target)) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = target_;
    candidate += ".tmp-" + random_suffix();
    // 0666 before the umask, like any other file the program creates.
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temp_ = std::move(candidate);
      return;
    }
    // Only a taken name is worth another try; a missing folder or a full disk would fail the same
    // way each time.
    if (errno != EEXIST) fail(errno);
  }
  fail(EEXIST);
}

TempFile::~TempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!done_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void TempFile::write(std::string_view bytes) { write_all(fd_, bytes.data(), bytes.size()); }

void TempFile::copy_from(int fd, bool* read_failed) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (read_failed) *read_failed = true;
      fail(errno);
    }
    if (n == 0) return;
    write_all(fd_, buf, static_cast<std::size_t>(n));
  }
}

void TempFile::flush_and_close() {
  if (::fsync(fd_) != 0) fail(errno);
  int fd = fd_;
  // Cleared before close, so that the destructor does not close the same number again when close
  // reports an error.
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
}

void TempFile::commit_replace() {
  flush_and_close();
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
  done_ = true;
  sync_folder(target_.parent_path());
}

bool TempFile::commit_new() {
  flush_and_close();
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
    done_ = true;
    sync_folder(target_.parent_path());
    return true;
  }
  if (errno == EEXIST) return false;
  // These codes mean that the flag or the call is not supported here, so the next method is tried;
  // others are real failures.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) fail(errno);
  // A file system without an atomic "rename unless taken": a hard link never replaces either.
  if (::link(temp_.c_str(), target_.c_str()) == 0) {
    sync_folder(target_.parent_path());
    return true;  // the destructor removes the temporary name
  }
  if (errno == EEXIST) return false;
  if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) fail(errno);
  // Neither is offered (some removable-media file systems): check, then rename.
  struct stat st {};
  // lstat does not follow links, so even a dangling link counts as a taken name.
  if (::lstat(target_.c_str(), &st) == 0) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
  done_ = true;
  sync_folder(target_.parent_path());
  return true;
}

void replace_file(const fs::path& target, std::string_view bytes) {
  TempFile temp(target);
  temp.write(bytes);
  temp.commit_replace();
}

std::string read_file(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  struct stat st {};
  // Opening a folder read-only succeeds, so it has to be told apart here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail(EISDIR);
  }
  std::string out;
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      fail(e);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace kelpa
