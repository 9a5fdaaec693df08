/*
 * Builds the command table on first use by letting each group of commands register itself, then
 * looks up each invocation in it. C++ makes that first initialisation thread-safe, and afterwards
 * the table is const.
 */
#include "commands/dispatcher.h"

#include "commands/registration.h"
#include "framework/core/app.h"

namespace kelpa {
namespace {

fw::CommandTable make_table() {
  fw::CommandTable t;
  register_window_commands(t);
  register_database_commands(t);
  register_capture_commands(t);
  register_desktop_commands(t);
  register_shortcut_commands(t);
  register_unsaved_notes_commands(t);
  return t;
}

}  // namespace

const fw::CommandTable& command_table() {
  static const fw::CommandTable table = make_table();
  return table;
}

bool invoke_handler(fw::Application& app, fw::Invocation& inv) { return command_table().dispatch(app, inv); }

}  // namespace kelpa
