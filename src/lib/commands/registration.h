#pragma once
// Each part of the host registers its own commands into the one table; the dispatcher owns the
// table and the name matching.
#include "framework/core/command_table.h"

namespace kelpa {

void register_window_commands(fw::CommandTable& table);         // windows/window_commands.cpp
void register_database_commands(fw::CommandTable& table);       // data/database_commands.cpp
void register_capture_commands(fw::CommandTable& table);        // capture/capture_commands.cpp
void register_desktop_commands(fw::CommandTable& table);        // desktop/desktop_commands.cpp
void register_shortcut_commands(fw::CommandTable& table);       // desktop/shortcut_commands.cpp
void register_unsaved_notes_commands(fw::CommandTable& table);  // data/unsaved_notes_commands.cpp

}  // namespace kelpa
