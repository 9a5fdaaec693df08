#pragma once
// Rescue copies of notes' text that the database would not take when the program had to end
// without asking (a signal at a logout or a shutdown while the disk was full or refused writes).
// Each text goes as one markdown file into the first folder of a list that takes it; the data
// folder's own disk may be the full one, so the list starts elsewhere. A folder that took texts
// keeps a mark until the user has seen the notice of the next start; the files stay.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelpa {

// The folder name under each candidate, and the mark of texts the user has not been told of.
inline constexpr const char* kUnsavedNotesFolder = "unsaved-notes";
inline constexpr const char* kUnseenMark = ".not-yet-shown";

struct UnsavedNote {
  std::string id;     // the note's id: letters, digits, "-" and "_", at most 64
  std::string title;  // the note's title as the page shows it; only names the file
  std::string text;   // the whole text, written as it is
};

// Where rescue copies go, in order: <state home>/<identifier>/unsaved-notes, <cache home>/...,
// <temporary folder, $TMPDIR or /tmp>/<identifier>-<uid>/unsaved-notes (kept across a logout, often
// not across a restart: only a folder of the user's alone is used there), then
// $XDG_RUNTIME_DIR/<identifier>/unsaved-notes (a logout empties it: the last resort). Folders the
// environment does not name are left out.
std::vector<std::filesystem::path> unsaved_notes_folders(const std::string& identifier);

// Whether an id may name a file.
bool valid_note_id(const std::string& id);

// "<title> (<id>).md", the title without anything a file name may not hold (control characters,
// "/" and "\", leading dots and blanks) and cut to 80 bytes on a character's edge; "<id>.md" when
// nothing of it is left. The id must be valid.
std::string unsaved_note_file_name(const UnsavedNote& note);

struct RescueOutcome {
  std::vector<std::filesystem::path> files;  // one per note taken, in the notes' order
  std::vector<std::string> refused;          // "<folder>: <reason>" for each folder that failed
  std::vector<std::string> lost;             // the ids no folder took
};

// Writes each note into the first folder that takes it (created private when missing; a file of
// the same name is never replaced: " 2", " 3"... follow the name), each file atomically, then the
// folder's unseen mark; a folder whose mark cannot be written does not count as having taken its
// notes, which go on to the next one.
RescueOutcome rescue_unsaved_notes(const std::vector<std::filesystem::path>& folders,
                                   const std::vector<UnsavedNote>& notes);

// The folders of the list that hold texts the user has not been told of.
std::vector<std::filesystem::path> unseen_unsaved_notes(const std::vector<std::filesystem::path>& folders);

// Drops the unseen mark of `folder` (its files stay); false when there was none.
bool mark_unsaved_notes_seen(const std::filesystem::path& folder);

}  // namespace kelpa
