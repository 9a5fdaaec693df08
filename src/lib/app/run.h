#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "framework/core/assets.h"
#include "framework/core/platform.h"

namespace kelpa {

struct RunOptions {
  bool automation = false;  // WebDriver drives the web views (desktop tests)
};

struct ProgramParts {
  std::span<const fw::EmbeddedAsset> pages;
  std::span<const fw::EmbeddedAsset> icons;
  // Creates the platform once the identifier is recorded; throws when there is no display.
  std::function<std::unique_ptr<fw::Platform>(int& argc, char**& argv, const RunOptions&)> make_platform;
};

// The executable's entry: hands over to run() and nothing else.
int start_program(int argc, char** argv, const ProgramParts& parts);

// Start-up: builds the application and runs its event loop on this thread. Entered once per
// process.
int run(int argc, char** argv, const ProgramParts& parts);

}  // namespace kelpa
