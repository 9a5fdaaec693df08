#pragma once
// Files that may replace others are written beside their target under a temporary name, flushed
// to the disk and only then renamed into place, so a reader never sees a half-written file and a
// failure leaves the former file as it was. Failures throw std::system_error with the system's
// error code.
#include <filesystem>
#include <string>
#include <string_view>

namespace kelpa {

class TempFile {
 public:
  // Creates "<target name>.tmp-<random>" in the target's folder.
  explicit TempFile(std::filesystem::path target);
  ~TempFile();  // removes the temporary file unless it was committed
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void write(std::string_view bytes);
  // Copies everything that can be read from `fd`; a read failure throws with `read_failed` set.
  void copy_from(int fd, bool* read_failed = nullptr);

  // Flushes, then renames over the target (replacing it).
  void commit_replace();
  // Flushes, then gives the file the target's name only when no file has that name; false (and
  // the temporary file removed) when one does.
  bool commit_new();

  const std::filesystem::path& path() const { return temp_; }

 private:
  void flush_and_close();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool done_ = false;
};

// Writes `bytes` to `target` through a TempFile, replacing it.
void replace_file(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file; throws std::system_error.
std::string read_file(const std::filesystem::path& path);

}  // namespace kelpa
