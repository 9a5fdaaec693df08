/*
 * Saves note texts as .md files, trying a list of folders in order until each note has a place.
 * rescue_unsaved_notes carries the notes still waiting from one folder to the next and puts a mark
 * file in a folder that took some. Later unseen_unsaved_notes finds the folders with a mark, and
 * mark_unsaved_notes_seen removes it. A note counts as saved only if the mark was written too;
 * those that found no folder are reported by id as lost.
 */
#include "data/unsaved_notes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "data/data_dir.h"
#include "framework/core/atomic_file.h"
#include "framework/core/utf8.h"
#include "framework/core/xdg.h"

namespace kelpa {

namespace fs = std::filesystem;

namespace {

// Limits in bytes, not characters. With an id that passes valid_note_id, the longest name is 80 +
// 2 + 64 + 1 + 3 = 150 bytes, plus 4 for a copy number such as " 100", which stays below the 255
// bytes common file systems allow.
constexpr std::size_t kTitleBytes = 80;
constexpr std::size_t kIdBytes = 64;
constexpr int kMostCopiesOfOneName = 100;

// Makes each missing folder of `path` private to the user; throws std::system_error.
void make_private_folders(const fs::path& path) {
  fs::path prefix;
  for (const fs::path& part : path) {
    prefix /= part;
    // Existing folders, the root among them, answer EEXIST and keep their permissions, which is
    // why check_own_folder has to run afterwards.
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      throw std::system_error(errno, std::generic_category(), "mkdir " + path_text(prefix));
    }
  }
}

// The folder must be a folder of this user's, not a link nor writable by others: a folder in a
// shared place such as /tmp may have been put there by someone else.
void check_own_folder(const fs::path& path) {
  struct stat st {};
  // lstat looks at the link itself, so a link to a proper folder fails the S_ISDIR test below.
  if (::lstat(path.c_str(), &st) != 0) throw std::system_error(errno, std::generic_category(), path_text(path));
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & S_IWOTH) != 0) {
    throw std::runtime_error(path_text(path) + " is not a folder of this user's alone");
  }
}

// Writes `text` under the first free name of the note in `folder`.
fs::path write_note(const fs::path& folder, const UnsavedNote& note) {
  const std::string name = unsaved_note_file_name(note);
  const std::string stem = name.substr(0, name.size() - 3);  // without ".md"
  fw::AtomicFileOptions options;
  options.mode = 0600;
  options.replace = false;
  // Tries "x.md", then "x 2.md" and so on up to "x 100.md". Because replace is off, a taken name
  // leads to the next one and the older file is kept.
  for (int copy = 1; copy <= kMostCopiesOfOneName; ++copy) {
    const fs::path target = folder / (copy == 1 ? name : stem + " " + std::to_string(copy) + ".md");
    if (fw::write_file_atomically(target, note.text, options)) return target;
  }
  throw std::runtime_error("every name for the note " + note.id + " is taken");
}

std::string reason_of(const std::exception& e) {
  // The code's message is the bare system text, without the path that what() may carry; the caller
  // puts the folder in front.
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    return system->code().message();
  }
  return e.what();
}

}  // namespace

// The order is the order of preference. A folder without a usable base is left out, but the
// temporary one is always present, with /tmp as its fallback.
std::vector<fs::path> unsaved_notes_folders(const std::string& identifier) {
  std::vector<fs::path> folders;
  if (auto state = fw::xdg::state_home()) folders.push_back(*state / identifier / kUnsavedNotesFolder);
  if (auto cache = fw::xdg::cache_home()) folders.push_back(*cache / identifier / kUnsavedNotesFolder);
  std::error_code error;
  fs::path temp = fs::temp_directory_path(error);
  if (error || !temp.is_absolute()) temp = "/tmp";
  // The user id keeps users apart in a shared folder: for user 1000 the name is the identifier
  // followed by "-1000".
  folders.push_back(temp / (identifier + "-" + std::to_string(::getuid())) / kUnsavedNotesFolder);
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && fs::path(runtime).is_absolute()) {
    folders.push_back(fs::path(runtime) / identifier / kUnsavedNotesFolder);
  }
  return folders;
}

// The id goes into file names unchanged, so slashes and dots must be ruled out here.
bool valid_note_id(const std::string& id) {
  if (id.empty() || id.size() > kIdBytes) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string unsaved_note_file_name(const UnsavedNote& note) {
  std::string title;
  // A title that is not valid UTF-8 is skipped as a whole, and the file is then named by the id
  // alone.
  if (fw::valid_utf8(note.title)) {
    for (std::size_t i = 0; i < note.title.size();) {
      const std::size_t length = fw::utf8_sequence_length(note.title, i);
      if (length == 0) break;
      std::string piece = note.title.substr(i, length);
      i += length;
      if (piece.size() == 1) {
        const auto c = static_cast<unsigned char>(piece[0]);
        if (c < 0x20 || c == 0x7f) piece = " ";
        if (c == '/' || c == '\\') piece = "-";
      }
      // Whole sequences are added or none: at 79 bytes a two-byte character would make 81, so the
      // title ends at 79 and no character is split.
      if (title.size() + piece.size() > kTitleBytes) break;
      title += piece;
    }
  }
  // No hidden file, no "." or "..", no blanks at either end.
  const std::size_t start = title.find_first_not_of(" .");
  // The title "../a" has become "..-a" by now and ends up as "-a"; ".." becomes empty, so the id
  // alone names the file.
  title = start == std::string::npos ? std::string() : title.substr(start);
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title.empty() ? note.id + ".md" : title + " (" + note.id + ").md";
}

RescueOutcome rescue_unsaved_notes(const std::vector<fs::path>& folders, const std::vector<UnsavedNote>& notes) {
  RescueOutcome outcome;
  // files runs parallel to notes: an empty path at index i means that note i has not been saved.
  outcome.files.resize(notes.size());
  std::vector<std::size_t> waiting;
  for (std::size_t i = 0; i < notes.size(); ++i) waiting.push_back(i);
  for (const fs::path& folder : folders) {
    if (waiting.empty()) break;
    std::vector<std::size_t> taken, left;
    std::string failure;
    try {
      make_private_folders(folder);
      // The parent is checked too, because whoever can write there could swap the folder itself.
      check_own_folder(folder.parent_path());
      check_own_folder(folder);
      for (std::size_t i : waiting) {
        try {
          outcome.files[i] = write_note(folder, notes[i]);
          taken.push_back(i);
        } catch (const std::exception& e) {
          // Only the first reason is kept for each folder; one note's failure does not stop the
          // others.
          if (failure.empty()) failure = reason_of(e);
          left.push_back(i);
        }
      }
      // The mark comes after the notes, so it never announces a folder that took nothing.
      if (!taken.empty()) fw::write_file_atomically(folder / kUnseenMark, "");
    } catch (const std::exception& e) {
      // The folder cannot be used, or its mark cannot be written: nobody would be told of what it
      // took, so those texts go on to the next folder too.
      if (failure.empty()) failure = reason_of(e);
      for (std::size_t i : taken) outcome.files[i].clear();
      // waiting is still the full list from before this folder, so notes already written here are
      // tried again in the next one. Their files stay on the disk, but the outcome no longer names
      // them.
      left = waiting;
    }
    if (!failure.empty()) outcome.refused.push_back(path_text(folder) + ": " + failure);
    waiting = std::move(left);
  }
  for (std::size_t i : waiting) outcome.lost.push_back(notes[i].id);
  return outcome;
}

std::vector<fs::path> unseen_unsaved_notes(const std::vector<fs::path>& folders) {
  std::vector<fs::path> out;
  for (const fs::path& folder : folders) {
    std::error_code error;
    if (fs::is_regular_file(folder / kUnseenMark, error)) out.push_back(folder);
  }
  return out;
}

bool mark_unsaved_notes_seen(const fs::path& folder) {
  std::error_code error;
  // False means either that there was no mark or that it could not be removed.
  return fs::remove(folder / kUnseenMark, error);
}

}  // namespace kelpa
