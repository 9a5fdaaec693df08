/*
 * Turns a URL path under the served-file prefix into the bytes and type of a picture. The prefix
 * and the window's grant are tested first, then the type by extension, then the scope, and the
 * file is opened and read last. A refusal at any of these steps gives the same empty answer, so
 * the caller cannot tell a missing file from a forbidden one.
 */
#include "served_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "unique_fd.h"

namespace kelpa::fw {
namespace {

std::optional<std::string> read_regular(int fd) {
  struct stat st {};
  // Tested on the open descriptor, not on the name, so a folder named like a picture is refused.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes;
  // The size is a hint for the allocation; the loop below reads on to the end of the file.
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

bool is_served_file_path(std::string_view url_path) { return url_path.starts_with(kServedFilePrefix); }

std::optional<ServedAsset> load_served_file(const Acl& acl, const FileScope& scope, std::string_view label,
                                            std::string_view url_path) {
  // "/__file/tmp/a.png" is cut at index 7 and gives "/tmp/a.png".
  if (!is_served_file_path(url_path) || !acl.allowed("fs.read_file", label)) return std::nullopt;
  // The prefix's last "/" is the file path's first.
  const std::string path(url_path.substr(kServedFilePrefix.size() - 1));
  // Pictures only, and none that can hold a script: the file is served on the pages' own origin.
  const std::string mime = AssetTable::mime_type(path);
  if (!mime.starts_with("image/") || mime.starts_with("image/svg")) return std::nullopt;
  // System calls end a name at a null byte, so the path checked and the path opened could differ.
  if (path.find('\0') != std::string::npos || !scope.allows(std::filesystem::path(path))) return std::nullopt;
  const FileScope::Opened opened = scope.open(path, O_RDONLY);
  if (opened.fd < 0) return std::nullopt;
  UniqueFd file(opened.fd);
  std::optional<std::string> bytes = read_regular(file.get());
  if (!bytes) return std::nullopt;
  return ServedAsset{mime, std::move(*bytes)};
}

}  // namespace kelpa::fw
