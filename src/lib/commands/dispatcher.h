#pragma once
// The host's command dispatcher: the 39 commands the pages call by exact name, each reading its
// arguments in a fixed order before its body runs.
#include "framework/core/command_table.h"

namespace kelpa {

const fw::CommandTable& command_table();

// The invoke handler given to the framework: false when the name is not one of ours.
bool invoke_handler(fw::Application& app, fw::Invocation& inv);

}  // namespace kelpa
