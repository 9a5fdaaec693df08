/*
 * Shows the desktop's native file choosers for opening and saving, and hands the chosen paths to a
 * callback. A request builds a dialog, sets its filters and start path, then shows it and returns
 * at once; the answer comes later through the "response" signal on the main loop. Between the two,
 * a heap-allocated record travels as the signal's data, carrying the callback and a shared flag.
 * That flag turns false when the facility is destroyed, so a late answer is dropped instead of
 * reaching its callback.
 */
#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "callback_guard.h"
#include "desktop_platform.h"
#include "desktop_services.h"
#include "glib_owned.h"

namespace kelpa::fw::gtk {
namespace {

// "png" → "*.[pP][nN][gG]": GTK 3 matches patterns case-sensitively, people's files are not so tidy.
std::string pattern_for(const std::string& extension) {
  // "png", ".png" and "*.png" end up the same, and "mp3" gives "*.[mM][pP]3". An extension with
  // nothing left after the strip, such as "*", matches all files.
  std::string ext = extension;
  while (!ext.empty() && (ext.front() == '.' || ext.front() == '*')) ext.erase(0, 1);
  if (ext.empty()) return "*";
  std::string pattern = "*.";
  // Goes byte by byte: the bytes of a non-ASCII letter fail the ASCII test and pass through
  // unchanged, so such letters match only in the case given.
  for (unsigned char c : ext) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(g_ascii_tolower(c));
      pattern += static_cast<char>(g_ascii_toupper(c));
      pattern += ']';
    } else if (c == '[' || c == ']' || c == '?' || c == '*' || c == '\\') {
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& f : filters) {
    // A new filter starts with a floating reference; sinking it gives the owner a real one to
    // release at the end of the turn.
    glib::Object<GtkFileFilter> filter = glib::ref_sink(gtk_file_filter_new());
    gtk_file_filter_set_name(filter.get(), glib::valid_utf8(f.name).c_str());
    // A filter without a pattern would match nothing, so an empty extension list means all files.
    if (f.extensions.empty()) gtk_file_filter_add_pattern(filter.get(), "*");
    for (const auto& ext : f.extensions) gtk_file_filter_add_pattern(filter.get(), pattern_for(ext).c_str());
    gtk_file_chooser_add_filter(chooser, filter.get());  // the chooser takes a reference of its own
  }
}

// The default path is a folder, a file name, or a folder and a file name.
void apply_default_path(GtkFileChooser* chooser, const std::string& value, bool saving) {
  if (value.empty()) return;
  namespace fs = std::filesystem;
  // With an error code these checks don't throw: a path that can't be examined counts as absent.
  std::error_code ec;
  fs::path path(value);
  if (fs::is_directory(path, ec)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  fs::path folder = path.parent_path();
  // "/home/a/new.txt" sets the folder "/home/a" and leaves "new.txt" as the name; a bare "new.txt"
  // has no parent, so the folder stays untouched.
  if (!folder.empty() && fs::is_directory(folder, ec)) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  std::string name = path.filename().string();
  if (name.empty()) return;
  if (saving) {
    // The name is shown in the entry, so it must be text.
    gtk_file_chooser_set_current_name(chooser, glib::valid_utf8(name).c_str());
  } else if (fs::exists(path, ec)) {
    gtk_file_chooser_select_filename(chooser, path.c_str());
  }
}

// Copies the paths as raw file-system bytes, not made valid UTF-8, since altering them could name
// another file. The owner frees both list and strings.
std::vector<std::string> chosen_files(GtkFileChooser* chooser) {
  std::vector<std::string> files;
  glib::StringList names(gtk_file_chooser_get_filenames(chooser));
  for (GSList* n = names.get(); n; n = n->next) {
    if (n->data) files.emplace_back(static_cast<const char*>(n->data));
  }
  return files;
}

// One open dialog, alive from show until the user's response.
struct Pending {
  std::shared_ptr<bool> alive;  // false once the dialogs facility is gone
  std::function<void(std::optional<std::vector<std::string>>)> done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  // The record dies when this handler returns, while the dialog lives on until the idle call; a
  // second response must not find the old pointer.
  g_signal_handlers_disconnect_by_data(dialog, data);
  // The reference show() handed over goes once this signal emission is over.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, dialog, g_object_unref);
  guarded("file dialog", [&] {
    // Stays empty for any response but accept, so the callback can tell a cancel from a list.
    std::optional<std::vector<std::string>> result;
    if (response == GTK_RESPONSE_ACCEPT) result = chosen_files(GTK_FILE_CHOOSER(dialog));
    if (*pending->alive) pending->done(std::move(result));
  });
}

class NativeDialogs final : public Dialogs {
 public:
  explicit NativeDialogs(DesktopPlatform& platform) : platform_(platform) {}
  ~NativeDialogs() override { *alive_ = false; }

  void open(const DialogOptions& options, std::function<void(Picked)> done) override {
    GtkFileChooserAction action =
        options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    glib::Object<GtkFileChooserNative> dialog = make(options, action);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_select_multiple(chooser, options.multiple);
    if (!options.directory) add_filters(chooser, options.filters);
    if (options.default_path) apply_default_path(chooser, *options.default_path, false);
    show(std::move(dialog), std::move(done));
  }

  void save(const DialogOptions& options, std::function<void(std::optional<std::string>)> done) override {
    glib::Object<GtkFileChooserNative> dialog = make(options, GTK_FILE_CHOOSER_ACTION_SAVE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filters(chooser, options.filters);
    if (options.default_path) apply_default_path(chooser, *options.default_path, true);
    // Fits the single-path callback to the list form that show() takes; a cancel and an empty list
    // both arrive as no path.
    show(std::move(dialog), [done = std::move(done)](Picked picked) {
      if (picked && !picked->empty()) {
        done(std::move(picked->front()));
      } else {
        done(std::nullopt);
      }
    });
  }

 private:
  glib::Object<GtkFileChooserNative> make(const DialogOptions& options, GtkFileChooserAction action) {
    std::string title = options.title ? glib::valid_utf8(*options.title) : "";
    // The constructor returns a full reference, not a floating one, so it is adopted without
    // sinking. The parent may be null when no window qualifies.
    return glib::Object<GtkFileChooserNative>(gtk_file_chooser_native_new(
        options.title ? title.c_str() : nullptr, platform_.active_window(), action, nullptr, nullptr));
  }

  // From here on the response handler owns the dialog and the callback.
  void show(glib::Object<GtkFileChooserNative> dialog, std::function<void(Picked)> done) {
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);
    auto pending = std::make_unique<Pending>(Pending{alive_, std::move(done)});
    g_signal_connect(dialog.get(), "response", G_CALLBACK(on_response), pending.release());
    // GTK keeps no reference to a native dialog, so ours is let go without an unref; on_response()
    // drops it later.
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog.release()));
  }

  DesktopPlatform& platform_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<Dialogs> make_dialogs(DesktopPlatform& platform) { return std::make_unique<NativeDialogs>(platform); }

}  // namespace kelpa::fw::gtk
