/*
 * Gives pages file operations inside the application's file scope. Each command first passes its
 * path arguments through scoped_path, then makes the system calls, and turns a failure into a
 * CommandError that names the operation and the path. Reading and appending also open the file
 * through the scope, which checks the object really opened, while replacing goes through the
 * atomic writer. File contents travel as base64 in both directions, since the requests and answers
 * are JSON.
 */
#include "fs_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base64.h"
#include "framework/core/atomic_file.h"
#include "framework/core/unique_fd.h"
#include "options.h"

namespace stdfs = std::filesystem;

namespace kelpa::fw {
namespace {

// Builds messages such as "read /a/b: No such file or directory". The error code is a parameter
// because callers take it from errno, from a C++ error code or from a value they saved earlier.
[[noreturn]] void os_failure(std::string_view verb, const std::string& path, int err) {
  throw CommandError(std::string(verb) + " " + path + ": " + std::generic_category().message(err));
}

// A path argument the scopes allow. A NUL byte would cut the path short where the system sees
// it, after the scope check saw all of it, so such a path is refused as well.
std::string scoped_path(Call& call, std::string_view key) {
  std::string path = call.args().text(key);
  // Relative paths are refused too: they would depend on the process's working directory.
  const bool usable = !path.empty() && path.find('\0') == std::string::npos && path.front() == '/';
  if (!usable || !call.app.file_scope().allows(stdfs::path(path))) {
    std::string shown;  // the NUL shown, not cutting the text short
    for (char c : path) {
      if (c == '\0') {
        shown += "\\0";
      } else {
        shown += c;
      }
    }
    throw CommandError("forbidden path: " + shown);
  }
  return path;
}

bool option_flag(Call& call, std::string_view field) {
  Args args = call.args();
  return OptionsReader(args, "options").boolean(field).value_or(false);
}

// Answers 0, or the errno of the failing write.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked: if 4 of 10 go out, the next pass offers the remaining
    // 6.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int sync_fd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Replaces `target` with `bytes` through the atomic writer, keeping the former file's mode and
// writing through a link (which the scope check has resolved) to the file it names.
void replace_file(const std::string& shown, const stdfs::path& target, std::string_view bytes) {
  AtomicFileOptions options;
  options.keep_mode = true;
  options.through_link = true;
  try {
    write_file_atomically(target, bytes, options);
  } catch (const std::system_error& e) {
    // Brings the writer's exception into the same message form as the other failures, with the
    // path as the page gave it.
    os_failure("write", shown, e.code().value());
  }
}

// Opens through the scopes: the object the system opens is checked, not only the name; a link
// (even a dangling one, which a scope check by name cannot resolve) never leads outside.
int open_scoped(Call& call, std::string_view verb, const std::string& path, int flags, mode_t mode = 0) {
  const FileScope::Opened opened = call.app.file_scope().open(stdfs::path(path), flags, mode);
  // Tested before the descriptor, so that a path leading outside is reported as forbidden and not
  // as a system error. The descriptor returned at the end belongs to the caller, who has to close
  // it.
  if (opened.outside) throw CommandError("forbidden path: " + path);
  if (opened.fd < 0) os_failure(verb, path, opened.error);
  return opened.fd;
}

void append_file(Call& call, const std::string& path, std::string_view bytes) {
  // O_APPEND makes the system place each write at the current end of the file, even if another
  // process has added to it meanwhile. The mode 0666 applies to a new file and is narrowed by the
  // umask.
  UniqueFd file(open_scoped(call, "write", path, O_WRONLY | O_APPEND | O_CREAT, 0666));
  int err = write_all(file.get(), bytes);
  if (!err) err = sync_fd(file.get());
  // The file is closed whatever happened before, but the first error is the one reported: after a
  // failed write the sync is skipped and a close error does not replace the write's.
  if (int close_err = file.reset(); !err) err = close_err;
  if (err) os_failure("write", path, err);
}

std::string read_whole(Call& call, const std::string& path) {
  UniqueFd file(open_scoped(call, "read", path, O_RDONLY));
  std::string bytes;
  struct stat st {};
  // The size only reserves memory. The loop below reads until the end of the file, so a file that
  // grows meanwhile, or one that reports size 0 yet has content, is still read to its end.
  if (::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(file.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      os_failure("read", path, errno);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

Json fs_exists(Call& call) {
  const std::string path = scoped_path(call, "path");
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return true;
  // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there. Other
  // errors, such as a denied permission, leave the question open and are thrown. Since stat
  // follows links, a link whose target is missing counts as absent.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  os_failure("stat", path, errno);
}

Json fs_mkdir(Call& call) {
  const std::string path = scoped_path(call, "path");
  const bool recursive = option_flag(call, "recursive");
  if (recursive) {
    std::error_code ec;
    stdfs::create_directories(path, ec);
    if (ec) os_failure("mkdir", path, ec.value());
    // Looks again at what is there, so that an existing file at this path is reported as EEXIST,
    // as the plain mkdir below does. An existing folder is fine with "recursive" but an error
    // without it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) os_failure("mkdir", path, errno);
    if (!S_ISDIR(st.st_mode)) os_failure("mkdir", path, EEXIST);
  } else if (::mkdir(path.c_str(), 0777) != 0) {
    os_failure("mkdir", path, errno);
  }
  return nullptr;
}

Json fs_read_dir(Call& call) {
  const std::string path = scoped_path(call, "path");
  DIR* dir = ::opendir(path.c_str());
  if (!dir) os_failure("read directory", path, errno);
  struct Entry {
    std::string name;
    bool file, directory, symlink;
  };
  std::vector<Entry> entries;
  int err = 0;
  for (;;) {
    // readdir answers null both at the end and on failure, and only errno tells them apart. It is
    // cleared on every pass because a failed fstatat below may have left a value in it.
    errno = 0;
    const dirent* d = ::readdir(dir);
    if (!d) {
      err = errno;
      break;
    }
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // Links are not followed: a link to a folder is listed with isSymlink true and isDirectory
    // false.
    if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    entries.push_back({std::move(name), S_ISREG(st.st_mode), S_ISDIR(st.st_mode), S_ISLNK(st.st_mode)});
  }
  ::closedir(dir);
  // Thrown only now, so that the folder is closed first; err was saved before closedir could
  // change errno.
  if (err) os_failure("read directory", path, err);
  // The system lists entries in no set order. This one compares bytes, so "B" comes before "a".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  Json out = Json::array();
  for (const auto& e : entries) {
    Json item = Json::object();
    item["name"] = e.name;
    item["isFile"] = e.file;
    item["isDirectory"] = e.directory;
    item["isSymlink"] = e.symlink;
    out.push_back(std::move(item));
  }
  return out;
}

Json fs_remove(Call& call) {
  const std::string path = scoped_path(call, "path");
  const bool recursive = option_flag(call, "recursive");
  struct stat st {};
  // lstat looks at the link itself, so a link to a folder takes the unlink branch and the folder
  // it names stays.
  if (::lstat(path.c_str(), &st) != 0) os_failure("remove", path, errno);
  if (S_ISDIR(st.st_mode)) {
    // Without "recursive", rmdir refuses a folder that still has entries.
    if (recursive) {
      std::error_code ec;
      stdfs::remove_all(path, ec);  // never follows links inside the folder
      if (ec) os_failure("remove", path, ec.value());
    } else if (::rmdir(path.c_str()) != 0) {
      os_failure("remove", path, errno);
    }
  } else if (::unlink(path.c_str()) != 0) {
    os_failure("remove", path, errno);
  }
  return nullptr;
}

Json fs_read_file(Call& call) {
  const std::string path = scoped_path(call, "path");
  return encode_base64(read_whole(call, path));
}

Json fs_write_file(Call& call) {
  const std::string path = scoped_path(call, "path");
  const bool append = option_flag(call, "append");
  // Decoded before the file is touched, so invalid data leaves the existing contents as they were.
  std::optional<std::string> bytes = decode_base64(call.args().text("data"));
  if (!bytes) throw CommandError("invalid base64 data");
  if (append) {
    append_file(call, path, *bytes);
  } else {
    replace_file(path, stdfs::path(path), *bytes);
  }
  return nullptr;
}

Json fs_rename(Call& call) {
  const std::string from = scoped_path(call, "oldPath");
  const std::string to = scoped_path(call, "newPath");
  // An existing file at the new path is replaced without asking. A move to another file system
  // fails with EXDEV, as rename does not copy.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    throw CommandError("rename " + from + " to " + to + ": " + std::generic_category().message(errno));
  }
  return nullptr;
}

class FsService final : public Service {
 public:
  std::string name() const override { return "fs"; }
  void register_commands(CommandTable& table) override {
    table.async("fs.exists", fs_exists);
    table.async("fs.mkdir", fs_mkdir);
    table.async("fs.read_dir", fs_read_dir);
    table.async("fs.remove", fs_remove);
    table.async("fs.read_file", fs_read_file);
    // This request carries a whole file's contents, hence the limit of its own; the others carry
    // just paths and options.
    table.async("fs.write_file", fs_write_file, kContentRequestLimit);
    table.async("fs.rename", fs_rename);
  }
};

}  // namespace

std::unique_ptr<Service> make_fs_service() { return std::make_unique<FsService>(); }

}  // namespace kelpa::fw
