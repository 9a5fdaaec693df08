/*
 * Keeps a copy of the process arguments, answers which flags are among them, and routes the flags
 * of a later launch into the running instance. The recorded list has no lock, so recording has to
 * be finished before another thread reads it.
 */
#include "app/launch_flags.h"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "app/states.h"
#include "capture/capture_focus.h"
#include "framework/core/app.h"
#include "windows/main_window.h"

namespace kelpa {
namespace {

std::vector<std::string>& args_store() {
  static std::vector<std::string> args;
  return args;
}

}  // namespace

void record_process_args(int argc, char** argv) {
  auto& args = args_store();
  args.clear();
  // Arguments are compared as bytes, so one that is not valid text never stops the scan.
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& process_args() { return args_store(); }

bool has_flag(const std::vector<std::string>& args, std::string_view flag) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& a) { return a == flag; });
}

bool has_launch_flag(std::string_view flag) { return has_flag(process_args(), flag); }

// std::min keeps the start of the scan inside the list: with no arguments at all it begins at
// end() and the answer is false.
bool wants_help(const std::vector<std::string>& args) {
  // The program path is never read as a flag.
  return std::any_of(args.begin() + std::min<std::size_t>(1, args.size()), args.end(),
                     [](const std::string& a) { return a == kHelpFlag || a == kHelpShortFlag; });
}

std::string help_text() {
  std::string text = "Usage: kelpa [FLAG]\n";
  text += "Kelpa, a local-first notes application. A second launch hands its flag to the running one.\n\n";
  text += "  " + std::string(kQuickNoteFlag) + "       open an empty note in its own window\n";
  text += "  " + std::string(kCaptureScreenFlag) + "   capture the screen and select a region\n";
  text += "  " + std::string(kHelpFlag) + ", " + std::string(kHelpShortFlag) + "         print this text and exit\n";
  return text;
}

namespace {

// A throwing emit must not stop the caller, which may still have the second flag to handle.
void emit_ignoring_failure(fw::Application& app, std::string_view event) {
  try {
    app.events().emit(std::string(event), nullptr);
  } catch (const std::exception&) {
    // The pending flag is set already; the page reads it when it can.
  }
}

}  // namespace

void on_second_instance(fw::Application& app, const std::vector<std::string>& args, const std::string&) {
  const bool quick_note = has_flag(args, kQuickNoteFlag);
  const bool capture_screen = has_flag(args, kCaptureScreenFlag);
  auto pending = app.states().try_get<PendingLaunchFlags>();
  // The pending flag is set before the event goes out, so a page that answers the event by reading
  // the flag finds it set.
  if (quick_note) {
    if (pending) pending->set_quick_note();
    emit_ignoring_failure(app, kQuickNoteEvent);
  }
  if (capture_screen) {
    // The focus owner is kept before the event goes out, so a capture started by that event can
    // find the window to return to.
    remember_focus_for_capture(app);
    if (pending) pending->set_capture_screen();
    emit_ignoring_failure(app, kCaptureScreenEvent);
  }
  if (!quick_note && !capture_screen) show_main_window(app);
}

}  // namespace kelpa
