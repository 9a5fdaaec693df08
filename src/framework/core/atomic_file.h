#pragma once
// The one way a file that may replace another is written: beside its target under a temporary
// name (random and created exclusively, unless a fixed one is asked for), written, flushed to the
// disk, renamed over the target, and the folder flushed so the rename itself lasts. A reader sees
// the former file or the new one, never a part; a failure leaves the former file as it was and no
// temporary file behind. Failures throw std::system_error with the system's error code.
#include <filesystem>
#include <string>
#include <string_view>

namespace kelpa::fw {

struct AtomicFileOptions {
  // The mode of a new file, narrowed by the umask like any other.
  unsigned mode = 0666;
  // Give the new file the mode of the regular file it replaces (the umask does not narrow it).
  bool keep_mode = false;
  // When the target is a symbolic link: write the file it names and keep the link. Otherwise the
  // link itself is replaced by the new file.
  bool through_link = false;
  // When false, an existing file of the target's name is never replaced: commit() answers false
  // and the temporary file goes.
  bool replace = true;
  // A fixed name in the target's folder for the temporary file, where something else expects
  // that name; whatever an interrupted earlier write left under it is replaced. Empty: a random
  // name that no other writer can hold.
  std::string temp_name;
};

class AtomicFile {
 public:
  // Creates the temporary file; throws std::system_error.
  explicit AtomicFile(std::filesystem::path target, AtomicFileOptions options = {});
  ~AtomicFile();  // removes the temporary file unless it was committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void write(std::string_view bytes);
  // Copies everything that can be read from `fd`.
  void copy_from(int fd);

  // Flushes, renames into place and flushes the folder. False only with `replace` off, when the
  // target's name is taken (the taken file is left alone).
  bool commit();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temp_path() const { return temp_; }

 private:
  void flush_and_close();
  bool rename_new();

  std::filesystem::path target_;
  AtomicFileOptions options_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool committed_ = false;
};

// Writes `bytes` as `target` through an AtomicFile; false only when `replace` is off and the name
// is taken.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           const AtomicFileOptions& options = {});

}  // namespace kelpa::fw
