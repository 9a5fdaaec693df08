#include <algorithm>
#include <string_view>

#include "commands/registration.h"
#include "data/data_dir.h"
#include "data/unsaved_notes.h"
#include "framework/core/acl.h"
#include "framework/core/app.h"
#include "framework/core/log.h"

namespace kelpa {

using fw::Call;
using fw::Json;

namespace {

// The windows whose pages hold notes' text, and the one that shows the notice.
constexpr std::string_view kTextWindows[] = {"main", "note-*", "drawing-*"};
constexpr std::string_view kNoticeWindows[] = {"main"};

template <std::size_t N>
void require_window(const Call& c, const std::string_view (&patterns)[N]) {
  const std::string& label = c.window();
  if (std::none_of(std::begin(patterns), std::end(patterns),
                   [&](std::string_view pattern) { return fw::glob_match(pattern, label); })) {
    throw fw::CommandError("Command " + c.command() + " not allowed from window `" + label + "`");
  }
}

std::vector<std::filesystem::path> folders_of(const Call& c) {
  return unsaved_notes_folders(c.app.manifest().identity.identifier);
}

std::vector<UnsavedNote> read_notes(const Call& c) {
  auto a = c.args();
  const Json list = a.list("notes");
  std::vector<UnsavedNote> notes;
  for (const Json& item : list) {
    if (!item.is_object()) a.fail("notes", "expected objects, got " + fw::Args::describe(item));
    fw::Args note(c.command(), item);
    UnsavedNote n{note.text("id"), note.text("title"), note.text("text")};
    if (!valid_note_id(n.id)) note.fail("id", "not a note id");
    notes.push_back(std::move(n));
  }
  return notes;
}

Json path_list(const std::vector<std::filesystem::path>& paths) {
  Json out = Json::array();
  for (const auto& p : paths) out.push_back(path_text(p));
  return out;
}

}  // namespace

// Copies of notes' text that the database refused when the program had to end (unsaved_notes.h),
// and the notice of them at the next start.
void register_unsaved_notes_commands(fw::CommandTable& t) {
  // {notes: [{id, title, text}]} -> {files, lost}; fails when no folder took any text.
  t.async(
      "rescue_unsaved_notes",
      [](Call& c) -> Json {
        require_window(c, kTextWindows);
        const std::vector<UnsavedNote> notes = read_notes(c);
        const RescueOutcome outcome = rescue_unsaved_notes(folders_of(c), notes);
        for (const std::string& refused : outcome.refused) fw::log_line("unsaved-notes", "refused: " + refused);
        std::vector<std::filesystem::path> files;
        for (const auto& file : outcome.files) {
          if (file.empty()) continue;
          fw::log_line("unsaved-notes", "kept a note's text in " + path_text(file));
          files.push_back(file);
        }
        Json lost = Json::array();
        for (const std::string& id : outcome.lost) lost.push_back(id);
        if (!notes.empty() && files.empty()) {
          std::string reasons;
          for (const std::string& refused : outcome.refused) reasons += (reasons.empty() ? "" : "; ") + refused;
          throw fw::CommandError("no folder took the notes' text: " + reasons);
        }
        return Json{{"files", path_list(files)}, {"lost", std::move(lost)}};
      },
      fw::kContentRequestLimit);
  // -> {folders}: the folders holding texts the user has not been told of.
  t.sync("unsaved_notes_notice", [](Call& c) -> Json {
    require_window(c, kNoticeWindows);
    return Json{{"folders", path_list(unseen_unsaved_notes(folders_of(c)))}};
  });
  // {folder}: the user has seen the notice of that folder (one of the list); its files stay.
  t.sync("dismiss_unsaved_notes_notice", [](Call& c) -> Json {
    require_window(c, kNoticeWindows);
    const std::string folder = c.args().text("folder");
    const auto folders = folders_of(c);
    const auto known = std::find_if(folders.begin(), folders.end(),
                                    [&](const std::filesystem::path& f) { return path_text(f) == folder; });
    if (known == folders.end()) c.args().fail("folder", "not a folder of unsaved notes");
    return mark_unsaved_notes_seen(*known);
  });
}

}  // namespace kelpa
