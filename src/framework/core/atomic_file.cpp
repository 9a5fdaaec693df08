#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace kelpa::fw {
namespace {

[[noreturn]] void fail(int error) { throw std::system_error(error, std::generic_category()); }

std::string random_suffix() {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937_64 rng{std::random_device{}()};
  char text[32];
  std::snprintf(text, sizeof text, "%012llx%u", static_cast<unsigned long long>(rng() & 0xffffffffffffULL),
                counter.fetch_add(1) % 1000);
  return text;
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Makes a rename in `folder` last; a failure here leaves a complete file either way.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(fs::path target, AtomicFileOptions options)
    : target_(std::move(target)), options_(std::move(options)) {
  struct stat st {};
  if (options_.through_link && ::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    fs::path named = fs::canonical(target_, ec);
    if (!ec) target_ = std::move(named);  // a dangling link is replaced itself
  }
  auto mode = static_cast<mode_t>(options_.mode);
  bool keep_mode = false;
  if (options_.keep_mode && ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
    keep_mode = true;
  }

  const fs::path folder = target_.parent_path();
  if (!options_.temp_name.empty()) {
    const fs::path temp = folder / options_.temp_name;
    // Whatever is there (a file, a link) goes first, so the new one is created, never followed.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) fail(errno);
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0) fail(errno);
    temp_ = temp;
  } else {
    // Hidden, and within the name-length limit however long the target's name is.
    const std::string base = "." + target_.filename().string().substr(0, 128) + ".tmp-";
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      const fs::path candidate = folder / (base + random_suffix());
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        temp_ = candidate;
      } else if (errno != EEXIST) {
        fail(errno);
      }
    }
    if (fd_ < 0) fail(EEXIST);
  }

  // The umask narrowed the mode at creation; the former file's mode is given back whole.
  if (keep_mode && ::fchmod(fd_, mode) != 0) {
    const int error = errno;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fail(error);
  }
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFile::write(std::string_view bytes) { write_all(fd_, bytes.data(), bytes.size()); }

void AtomicFile::copy_from(int fd) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) return;
    write_all(fd_, buffer, static_cast<std::size_t>(n));
  }
}

void AtomicFile::flush_and_close() {
  while (::fsync(fd_) != 0) {
    if (errno != EINTR) fail(errno);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
}

bool AtomicFile::commit() {
  flush_and_close();
  if (options_.replace) {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    committed_ = true;
  } else if (!rename_new()) {
    return false;  // the destructor removes the temporary file
  }
  sync_folder(target_.parent_path());
  return true;
}

// Gives the temporary file the target's name unless something has that name.
bool AtomicFile::rename_new() {
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
    committed_ = true;
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) fail(errno);
  // A file system without an atomic "rename unless taken": a hard link never replaces either.
  if (::link(temp_.c_str(), target_.c_str()) == 0) return true;  // the destructor drops the temporary name
  if (errno == EEXIST) return false;
  if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) fail(errno);
  // Neither is offered (some removable-media file systems): look, then rename.
  struct stat st {};
  if (::lstat(target_.c_str(), &st) == 0) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
  committed_ = true;
  return true;
}

bool write_file_atomically(const fs::path& target, std::string_view bytes, const AtomicFileOptions& options) {
  AtomicFile file(target, options);
  file.write(bytes);
  return file.commit();
}

}  // namespace kelpa::fw
