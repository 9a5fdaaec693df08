#pragma once
// The GTK 3 + WebKitGTK desktop platform. This header is free of toolkit types so the program's
// start-up code can include it without pulling in GTK.
#include <filesystem>
#include <memory>

#include "framework/core/platform.h"

namespace kelpa::fw::gtk {

struct Options {
  bool automation = false;             // the --automation flag: WebDriver controls the web views
  std::filesystem::path web_data_dir;  // persistent folder for localStorage etc. (shared by all windows)
};

// Initialises GTK (gtk_init_check); throws std::runtime_error with a clear text when there is no
// display. GTK removes the options it understands from argc/argv.
std::unique_ptr<Platform> create_platform(int& argc, char**& argv, const Options& options);

}  // namespace kelpa::fw::gtk
